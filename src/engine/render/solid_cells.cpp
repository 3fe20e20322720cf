#include "engine/render/solid_cells.h"

#include <cmath>

namespace tw {

namespace {

constexpr float SNAP = 1.0e-4f;
// How far inside the cells a hidden box must lie: far more than the depth buffer resolves.
constexpr float MARGIN = 0.01f;
// Cells below this many cannot enclose anything; a lookup grid above this many is too big.
constexpr size_t FEWEST_CELLS = 7;
constexpr int64_t MOST_GRID_CELLS = int64_t{1} << 22;

bool NearlyWhole(float v) {
  return std::abs(v - std::round(v)) < SNAP;
}

}  // namespace

void SolidCells::Clear() {
  cells.clear();
  ready = false;
}

bool SolidCells::CellOf(const glm::mat4& model, glm::ivec3& cell) {
  for (int c = 0; c < 3; ++c) {
    int ones = 0;
    for (int r = 0; r < 3; ++r) {
      const float v = std::abs(model[c][r]);
      if (std::abs(v - 1.0f) < SNAP) {
        ++ones;
      } else if (!(v < SNAP)) {
        return false;
      }
    }
    if (ones != 1) return false;
  }
  if (std::abs(glm::determinant(glm::mat3(model))) < 0.5f) return false;  // two columns on one axis
  const glm::vec3 t(model[3]);
  if (!NearlyWhole(t.x) || !NearlyWhole(t.y) || !NearlyWhole(t.z)) return false;
  cell = glm::ivec3(static_cast<int>(std::round(t.x)), static_cast<int>(std::round(t.y)),
                    static_cast<int>(std::round(t.z)));
  return true;
}

void SolidCells::AddIfCell(const glm::mat4& model) {
  glm::ivec3 cell;
  if (CellOf(model, cell)) cells.push_back(cell);
}

bool SolidCells::Build() {
  ready = false;
  if (cells.size() < FEWEST_CELLS) return false;
  glm::ivec3 lo = cells.front(), hi = cells.front();
  for (const glm::ivec3& c : cells) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  const glm::ivec3 size = hi - lo + 1;
  const int64_t volume = int64_t{size.x} * size.y * size.z;
  if (volume > MOST_GRID_CELLS) return false;
  lowest = lo;
  extent = size;
  filled.assign(static_cast<size_t>(volume), 0);
  for (const glm::ivec3& c : cells) {
    const glm::ivec3 d = c - lowest;
    filled[(static_cast<size_t>(d.z) * extent.y + d.y) * extent.x + d.x] = 1;
  }
  ready = true;
  return true;
}

bool SolidCells::ClearOfNearPlane(const glm::mat4& view, float near) const {
  if (!ready) return true;
  // The nearest corner of the box around all cells must lie beyond the near plane.
  const glm::vec3 centre = glm::vec3(lowest) + (glm::vec3(extent) - 1.0f) * 0.5f;
  const glm::vec3 half = glm::vec3(extent) * 0.5f;
  const glm::vec3 viewZ(view[0][2], view[1][2], view[2][2]);
  const float nearest = (view * glm::vec4(centre, 1.0f)).z - glm::dot(glm::abs(viewZ), half);
  return nearest > near + MARGIN;
}

bool SolidCells::Build(const glm::mat4& view, float near) {
  if (!Build()) return false;
  ready = ClearOfNearPlane(view, near);
  return ready;
}

bool SolidCells::Filled(const glm::ivec3& c) const {
  if (!ready) return false;
  const glm::ivec3 d = c - lowest;
  if (d.x < 0 || d.y < 0 || d.z < 0 || d.x >= extent.x || d.y >= extent.y || d.z >= extent.z) {
    return false;
  }
  return filled[(static_cast<size_t>(d.z) * extent.y + d.y) * extent.x + d.x] != 0;
}

bool SolidCells::FilledAcross(const glm::vec3& lo, const glm::vec3& hi) const {
  if (!ready) return false;
  const glm::vec3 from = glm::floor(lo + 0.5f);
  const glm::vec3 to = glm::floor(hi + 0.5f);
  // Cell indices as floats first: a broken pose must not reach an integer cast.
  const glm::vec3 gridLow(lowest), gridHigh(lowest + extent - 1);
  if (!glm::all(glm::greaterThanEqual(from, gridLow)) ||
      !glm::all(glm::lessThanEqual(to, gridHigh))) {
    return false;
  }
  const glm::ivec3 a(from), b(to);
  for (int z = a.z; z <= b.z; ++z) {
    for (int y = a.y; y <= b.y; ++y) {
      for (int x = a.x; x <= b.x; ++x) {
        if (!Filled({x, y, z})) return false;
      }
    }
  }
  return true;
}

bool SolidCells::Hides(const glm::mat4& model, const glm::vec3& localMin,
                       const glm::vec3& localMax) const {
  const glm::vec3 centre(model * glm::vec4((localMin + localMax) * 0.5f, 1.0f));
  const glm::vec3 local = (localMax - localMin) * 0.5f;
  glm::vec3 half(MARGIN);
  for (int c = 0; c < 3; ++c) half += glm::abs(glm::vec3(model[c])) * local[c];
  return FilledAcross(centre - half, centre + half);
}

bool SolidCells::HidesFront(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) const {
  const glm::vec3 normal = glm::cross(b - a, c - a);
  const float length = glm::length(normal);
  if (!(length > 0.0f)) return false;
  // The slab of half the margin in front of the triangle, half a margin wider all round: a
  // ray reaching the front crosses that much of the filled cells first, far more than the
  // depth buffer resolves, so the cells' own faces cover it.
  const float h = MARGIN * 0.5f;
  const glm::vec3 shift = normal * (h / length);
  const glm::vec3 lo = glm::min(a, glm::min(b, c)) + shift - h;
  const glm::vec3 hi = glm::max(a, glm::max(b, c)) + shift + h;
  return FilledAcross(lo, hi);
}

}  // namespace tw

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

void SolidCells::AddIfCell(const glm::mat4& model) {
  for (int c = 0; c < 3; ++c) {
    int ones = 0;
    for (int r = 0; r < 3; ++r) {
      const float v = std::abs(model[c][r]);
      if (std::abs(v - 1.0f) < SNAP) {
        ++ones;
      } else if (!(v < SNAP)) {
        return;
      }
    }
    if (ones != 1) return;
  }
  if (std::abs(glm::determinant(glm::mat3(model))) < 0.5f) return;  // two columns on one axis
  const glm::vec3 t(model[3]);
  if (!NearlyWhole(t.x) || !NearlyWhole(t.y) || !NearlyWhole(t.z)) return;
  cells.emplace_back(static_cast<int>(std::round(t.x)), static_cast<int>(std::round(t.y)),
                     static_cast<int>(std::round(t.z)));
}

bool SolidCells::Build(const glm::mat4& view, float near) {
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
  // The nearest corner of the box around all cells must lie beyond the near plane.
  const glm::vec3 centre = (glm::vec3(lo) + glm::vec3(hi)) * 0.5f;
  const glm::vec3 half = glm::vec3(size) * 0.5f;
  const glm::vec3 viewZ(view[0][2], view[1][2], view[2][2]);
  const float nearest = (view * glm::vec4(centre, 1.0f)).z - glm::dot(glm::abs(viewZ), half);
  if (!(nearest > near + MARGIN)) return false;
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

bool SolidCells::Filled(const glm::ivec3& c) const {
  const glm::ivec3 d = c - lowest;
  if (d.x < 0 || d.y < 0 || d.z < 0 || d.x >= extent.x || d.y >= extent.y || d.z >= extent.z) {
    return false;
  }
  return filled[(static_cast<size_t>(d.z) * extent.y + d.y) * extent.x + d.x] != 0;
}

bool SolidCells::Hides(const glm::mat4& model, const glm::vec3& localMin,
                       const glm::vec3& localMax) const {
  if (!ready) return false;
  const glm::vec3 centre(model * glm::vec4((localMin + localMax) * 0.5f, 1.0f));
  const glm::vec3 local = (localMax - localMin) * 0.5f;
  glm::vec3 half(MARGIN);
  for (int c = 0; c < 3; ++c) half += glm::abs(glm::vec3(model[c])) * local[c];
  const glm::vec3 from = glm::floor(centre - half + 0.5f);
  const glm::vec3 to = glm::floor(centre + half + 0.5f);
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

}  // namespace tw

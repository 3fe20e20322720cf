#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace tw {

// The unit cells that opaque cubes fill in a frame. A ray that reaches a point inside their
// union first crosses a face of a cube on its surface, nearer than the point, so anything
// lying wholly inside (a margin from the surface) is hidden from every view in front of the
// cells, and need not be drawn. Buffers are kept between frames.
class SolidCells {
 public:
  void Clear();
  // The cell a cube mesh's pose fills exactly (side 1, turned only by quarter turns, centred
  // on a whole-numbered point), if it does.
  static bool CellOf(const glm::mat4& model, glm::ivec3& cell);
  // Takes a cube mesh's pose if it fills one cell exactly.
  void AddIfCell(const glm::mat4& model);
  void Add(const glm::ivec3& cell) { cells.push_back(cell); }
  const std::vector<glm::ivec3>& Cells() const { return cells; }
  // Makes the cells ready for Hides and Filled; false (and both say no) when there are too few
  // of them to hide anything or when they spread too far.
  bool Build();
  // Build, and false too when the camera's near plane (at `near` in the view along +z) reaches
  // the cells, as its cut would show their inside.
  bool Build(const glm::mat4& view, float near);
  // Whether the near plane of this view stays clear of the built cells (true when none are).
  bool ClearOfNearPlane(const glm::mat4& view, float near) const;
  // Whether the box from `localMin` to `localMax` under `model` lies inside filled cells.
  bool Hides(const glm::mat4& model, const glm::vec3& localMin, const glm::vec3& localMax) const;
  // Whether a triangle (world corners, wound counter-clockwise seen from its front) can only be
  // seen through filled cells: what lies just in front of it is filled.
  bool HidesFront(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) const;
  bool Filled(const glm::ivec3& cell) const;

 private:
  // Whether every cell the world box from `lo` to `hi` meets is filled.
  bool FilledAcross(const glm::vec3& lo, const glm::vec3& hi) const;

  std::vector<glm::ivec3> cells;
  std::vector<uint8_t> filled;
  glm::ivec3 lowest{0};
  glm::ivec3 extent{0};
  bool ready = false;
};

}  // namespace tw

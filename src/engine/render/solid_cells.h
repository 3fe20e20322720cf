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
  // Takes a cube mesh's pose if it fills one cell exactly: side 1, turned only by quarter
  // turns, centred on a whole-numbered point.
  void AddIfCell(const glm::mat4& model);
  // Makes the cells ready for Hides; false (and Hides says no) when there are too few of them
  // to hide anything, when they spread too far, or when the camera's near plane (at `near`
  // in the view along +z) reaches them, as its cut would show their inside.
  bool Build(const glm::mat4& view, float near);
  // Whether the box from `localMin` to `localMax` under `model` lies inside filled cells.
  bool Hides(const glm::mat4& model, const glm::vec3& localMin, const glm::vec3& localMax) const;

 private:
  bool Filled(const glm::ivec3& cell) const;

  std::vector<glm::ivec3> cells;
  std::vector<uint8_t> filled;
  glm::ivec3 lowest{0};
  glm::ivec3 extent{0};
  bool ready = false;
};

}  // namespace tw

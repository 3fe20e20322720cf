#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace tw {

class Texture;

// One vertex of UI geometry, in the graphic's own rect space (canvas units, y up).
// `local` and `shape` round the corners in the shader: `local` is the point relative to
// the rounded box's centre, `shape` its half size and corner radius (radius 0: square).
struct UiVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
  glm::vec2 local{0.0f};
  glm::vec3 shape{0.0f};
};

// Triangles over one texture (null: plain white).
struct UiBatch {
  std::shared_ptr<Texture> texture;
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;

  // Corners counter-clockwise from the lower left.
  void AddQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d);
  void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
  // Covered area (canvas units squared), for checks of the geometry.
  float Area() const;
};

// What a graphic draws, batch by batch in drawing order.
struct UiMesh {
  std::vector<UiBatch> batches;

  // The batch to append to: the last one if it has this texture, else a new one.
  UiBatch& For(const std::shared_ptr<Texture>& texture);
  // Empties the mesh but keeps the batches' buffers, so a mesh filled again every frame
  // allocates nothing once it has grown.
  void Clear();
  float Area() const;
  size_t VertexCount() const;

 private:
  std::vector<UiBatch> spare;  // emptied batches, buffers kept
};

}  // namespace tw

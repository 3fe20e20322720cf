/*
 * Collects UI triangles into indexed batches, each over one texture. A caller asks the mesh for a
 * batch by texture and appends shapes to it. Only the last batch is a candidate for reuse, so
 * drawing order survives when textures alternate: A, B, A gives three batches.
 */
#include "engine/ui/ui_mesh.h"

#include <cmath>
#include <utility>

#include "engine/ui/texture.h"

namespace tw {

void UiBatch::AddQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d) {
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  vertices.push_back(d);
  // Indices count within this batch: with 4 vertices already present, the quad adds 4, 5, 6 and 4,
  // 6, 7.
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiBatch::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

float UiBatch::Area() const {
  float area = 0.0f;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const glm::vec2 a = vertices[indices[i]].position;
    const glm::vec2 b = vertices[indices[i + 1]].position;
    const glm::vec2 c = vertices[indices[i + 2]].position;
    // Half the cross product of two edges; the absolute value makes winding irrelevant, and
    // overlapping triangles count twice.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

UiBatch& UiMesh::For(const std::shared_ptr<Texture>& texture) {
  if (batches.empty() || batches.back().texture != texture) {
    if (spare.empty()) {
      batches.emplace_back();
    } else {
      batches.push_back(std::move(spare.back()));
      spare.pop_back();
    }
    batches.back().texture = texture;
  }
  // The reference points into the vector, so a later call that adds a batch may invalidate it.
  return batches.back();
}

void UiMesh::Clear() {
  // Last in first: the next fill takes the buffers back in the order they were used.
  for (auto it = batches.rbegin(); it != batches.rend(); ++it) {
    it->texture.reset();
    it->vertices.clear();
    it->indices.clear();
    spare.push_back(std::move(*it));
  }
  batches.clear();
}

float UiMesh::Area() const {
  float area = 0.0f;
  for (const UiBatch& b : batches) area += b.Area();
  return area;
}

size_t UiMesh::VertexCount() const {
  size_t n = 0;
  for (const UiBatch& b : batches) n += b.vertices.size();
  return n;
}

}  // namespace tw

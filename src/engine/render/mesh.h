#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace tw {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

// Triangles with normals, kept on the CPU; the renderer uploads a mesh on first use.
// Shared meshes are cached by name across scenes.
class Mesh {
 public:
  Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);

  // A unit cube centred on the origin (edges on half units), flat normals per face.
  static std::shared_ptr<const Mesh> Cube();
  // A sphere of diameter 1 centred on the origin, smooth normals.
  static std::shared_ptr<const Mesh> Sphere();
  // A cone of base diameter 1 and height 1, base centred on the origin, tip along +y.
  static std::shared_ptr<const Mesh> Cone();
  // A four-sided pyramid over the unit square at y 0, tip at y 1.
  static std::shared_ptr<const Mesh> Pyramid();
  // A unit square in the xz plane facing +y, for flat marks and frames.
  static std::shared_ptr<const Mesh> Quad();
  // A cached mesh, or null when none was stored under the name.
  static std::shared_ptr<const Mesh> Find(const std::string& name);
  // Stores a mesh under its name (replacing one of the same name).
  static void Store(std::shared_ptr<const Mesh> mesh);

  const std::string& Name() const { return name; }
  // Different for every mesh ever made; the renderer keys its buffers on it.
  uint64_t Id() const { return id; }
  const std::vector<MeshVertex>& Vertices() const { return vertices; }
  const std::vector<uint32_t>& Indices() const { return indices; }
  // The corners of the box around every vertex (both 0 for a mesh without vertices).
  const glm::vec3& BoundsMin() const { return boundsMin; }
  const glm::vec3& BoundsMax() const { return boundsMax; }

 private:
  std::string name;
  uint64_t id;
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
};

}  // namespace tw

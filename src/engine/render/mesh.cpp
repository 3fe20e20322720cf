#include "engine/render/mesh.h"

#include <map>

namespace tw {

namespace {

std::map<std::string, std::shared_ptr<const Mesh>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Mesh>> cache;
  return cache;
}

uint64_t NextId() {
  static uint64_t next = 1;
  return next++;
}

std::shared_ptr<const Mesh> MakeCube() {
  struct Face {
    glm::vec3 normal, u, v;
  };
  // u x v points along the normal, so every face winds counter-clockwise from outside.
  const Face faces[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  for (const Face& f : faces) {
    const auto base = static_cast<uint32_t>(vertices.size());
    const glm::vec3 c = f.normal * 0.5f;
    const glm::vec3 u = f.u * 0.5f;
    const glm::vec3 v = f.v * 0.5f;
    vertices.push_back({c - u - v, f.normal});
    vertices.push_back({c + u - v, f.normal});
    vertices.push_back({c + u + v, f.normal});
    vertices.push_back({c - u + v, f.normal});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  }
  return std::make_shared<const Mesh>("Cube", std::move(vertices), std::move(indices));
}

}  // namespace

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : name(std::move(name)),
      id(NextId()),
      vertices(std::move(vertices)),
      indices(std::move(indices)) {}

std::shared_ptr<const Mesh> Mesh::Cube() {
  auto found = Find("Cube");
  if (!found) {
    found = MakeCube();
    Store(found);
  }
  return found;
}

std::shared_ptr<const Mesh> Mesh::Find(const std::string& name) {
  auto it = Cache().find(name);
  return it == Cache().end() ? nullptr : it->second;
}

void Mesh::Store(std::shared_ptr<const Mesh> mesh) {
  if (mesh) Cache()[mesh->Name()] = std::move(mesh);
}

}  // namespace tw

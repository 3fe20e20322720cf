/*
 * Builds the basic shapes as triangle lists and shares them through a cache keyed by name. A
 * shape's accessor looks in the cache first and makes and stores the mesh only when the name is
 * missing, so a mesh stored earlier under "Cube" is what Cube returns. The constructor gives every
 * mesh its own id and works out its bounds once; the shapes are handed out as const, so neither
 * goes stale.
 */
#include "engine/render/mesh.h"

#include <cmath>
#include <map>

#include <glm/gtc/constants.hpp>

namespace tw {

namespace {

// Made on first use, so it is ready whichever caller comes first. It holds strong references: a
// mesh stays alive until another is stored under its name.
std::map<std::string, std::shared_ptr<const Mesh>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Mesh>> cache;
  return cache;
}

// Ids start at 1 and count up, so a mesh that replaces another of the same name still gets a new
// id.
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
  // Four vertices a face, 24 in all, because a corner shared by three faces needs three normals.
  // For +x the corners run (0.5, -0.5, -0.5), (0.5, 0.5, -0.5), (0.5, 0.5, 0.5), (0.5, -0.5, 0.5).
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

// Counter-clockwise seen from outside, like the cube's faces.
void AddTriangle(std::vector<uint32_t>& indices, uint32_t a, uint32_t b, uint32_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

std::shared_ptr<const Mesh> MakeSphere() {
  constexpr int RINGS = 12;
  constexpr int SEGMENTS = 20;
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  // Both loops include their end: 13 rows of 21 vertices, the last of each row repeating the first
  // one's place to close the seam.
  for (int r = 0; r <= RINGS; ++r) {
    const float phi = glm::pi<float>() * static_cast<float>(r) / RINGS;
    for (int s = 0; s <= SEGMENTS; ++s) {
      const float theta = glm::two_pi<float>() * static_cast<float>(s) / SEGMENTS;
      const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                        std::sin(phi) * std::sin(theta));
      vertices.push_back({n * 0.5f, n});
    }
  }
  for (int r = 0; r < RINGS; ++r) {
    for (int s = 0; s < SEGMENTS; ++s) {
      // A row is SEGMENTS + 1 vertices long, so b lies right below a: ring 1, segment 2 gives a =
      // 23 and b = 44. At the top pole a and a + 1 coincide, so the first triangle there has no
      // area.
      const auto a = static_cast<uint32_t>(r * (SEGMENTS + 1) + s);
      const auto b = a + SEGMENTS + 1;
      AddTriangle(indices, a, a + 1, b);
      AddTriangle(indices, a + 1, b + 1, b);
    }
  }
  return std::make_shared<const Mesh>("Sphere", std::move(vertices), std::move(indices));
}

// A pointed solid over a regular polygon base at y 0 with its tip at (0, 1, 0); flat base,
// sides with normals that lean outwards so a many-sided one shades like a cone.
std::shared_ptr<const Mesh> MakePointed(const char* name, int sides, float radius, float turn,
                                        bool smooth) {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  const glm::vec3 tip(0, 1, 0);
  auto corner = [&](int i) {
    const float a = turn + glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
    return glm::vec3(std::cos(a) * radius, 0, std::sin(a) * radius);
  };
  for (int i = 0; i < sides; ++i) {
    const glm::vec3 p0 = corner(i), p1 = corner(i + 1);
    // The cross product follows the order p0, tip, p1, the same order the triangle is added in
    // below, so normal and winding agree.
    const glm::vec3 faceNormal = glm::normalize(glm::cross(tip - p0, p1 - p0));
    const auto base = static_cast<uint32_t>(vertices.size());
    auto sideNormal = [&](glm::vec3 p) {
      // Square to the slope for a tip at height 1: with radius 0.5, p = (0.5, 0, 0) gives (0.5,
      // 0.25, 0), whose dot product with tip - p = (-0.5, 1, 0) is 0. Another height would need
      // another y.
      return smooth ? glm::normalize(glm::vec3(p.x, radius * radius, p.z)) : faceNormal;
    };
    vertices.push_back({p0, sideNormal(p0)});
    vertices.push_back({p1, sideNormal(p1)});
    // Each side has its own tip vertex, since one shared tip could carry only one normal; a smooth
    // one takes the middle of its two edges.
    vertices.push_back(
        {tip, smooth ? glm::normalize(sideNormal(p0) + sideNormal(p1)) : faceNormal});
    AddTriangle(indices, base, base + 2, base + 1);
  }
  const auto centre = static_cast<uint32_t>(vertices.size());
  vertices.push_back({glm::vec3(0), {0, -1, 0}});
  // The base repeats the rim with normals facing down, and its first corner once more at the end,
  // so the last triangle needs no wrap-around.
  for (int i = 0; i <= sides; ++i) vertices.push_back({corner(i), {0, -1, 0}});
  for (int i = 0; i < sides; ++i) {
    AddTriangle(indices, centre, centre + 1 + static_cast<uint32_t>(i),
                centre + 2 + static_cast<uint32_t>(i));
  }
  return std::make_shared<const Mesh>(name, std::move(vertices), std::move(indices));
}

std::shared_ptr<const Mesh> MakeQuad() {
  std::vector<MeshVertex> vertices = {{{-0.5f, 0, -0.5f}, {0, 1, 0}},
                                      {{0.5f, 0, -0.5f}, {0, 1, 0}},
                                      {{0.5f, 0, 0.5f}, {0, 1, 0}},
                                      {{-0.5f, 0, 0.5f}, {0, 1, 0}}};
  std::vector<uint32_t> indices;
  // Going 0, 2, 1 rather than 0, 1, 2 makes the front face +y, matching the normals.
  AddTriangle(indices, 0, 2, 1);
  AddTriangle(indices, 0, 3, 2);
  return std::make_shared<const Mesh>("Quad", std::move(vertices), std::move(indices));
}

// Takes a plain function pointer, so a lambda passed as make must capture nothing. The name must
// equal the one make gives its mesh, or the lookup would miss and build it again each time.
std::shared_ptr<const Mesh> Cached(const char* name, std::shared_ptr<const Mesh> (*make)()) {
  auto found = Mesh::Find(name);
  if (!found) {
    found = make();
    Mesh::Store(found);
  }
  return found;
}

}  // namespace

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : name(std::move(name)),
      id(NextId()),
      vertices(std::move(vertices)),
      indices(std::move(indices)) {
  // The parameter of the same name was moved from above, so the member has to be named through
  // this.
  if (this->vertices.empty()) return;
  // Starts from a real vertex: from 0 the box would also take in the origin, even for a mesh that
  // lies away from it.
  boundsMin = boundsMax = this->vertices.front().position;
  for (const MeshVertex& v : this->vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

std::shared_ptr<const Mesh> Mesh::Cube() {
  auto found = Find("Cube");
  if (!found) {
    found = MakeCube();
    Store(found);
  }
  return found;
}

std::shared_ptr<const Mesh> Mesh::Sphere() {
  return Cached("Sphere", MakeSphere);
}

std::shared_ptr<const Mesh> Mesh::Cone() {
  return Cached("Cone", [] { return MakePointed("Cone", 24, 0.5f, 0.0f, true); });
}

std::shared_ptr<const Mesh> Mesh::Pyramid() {
  // Corners on the square's corners: radius half the diagonal, turned by 45 degrees.
  return Cached("Pyramid", [] {
    return MakePointed("Pyramid", 4, 0.70710678f, glm::quarter_pi<float>(), false);
  });
}

std::shared_ptr<const Mesh> Mesh::Quad() {
  return Cached("Quad", MakeQuad);
}

std::shared_ptr<const Mesh> Mesh::Find(const std::string& name) {
  auto it = Cache().find(name);
  return it == Cache().end() ? nullptr : it->second;
}

void Mesh::Store(std::shared_ptr<const Mesh> mesh) {
  // A null mesh is ignored. The move only takes effect inside the assignment, after the name has
  // been read for the key.
  if (mesh) Cache()[mesh->Name()] = std::move(mesh);
}

}  // namespace tw

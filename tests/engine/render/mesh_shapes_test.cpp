#include <gtest/gtest.h>

#include "engine/render/mesh.h"

namespace tw {
namespace {

struct ShapeCase {
  const char* name;
  std::shared_ptr<const Mesh> (*make)();
  glm::vec3 inside;  // a point inside the (convex) shape
};

// Every triangle must wind counter-clockwise seen from outside, like the cube's, and its
// vertex normals must point outwards; otherwise the renderer culls or darkens the wrong side.
TEST(MeshShapesTest, TrianglesFaceOutwardsWithOutwardNormals) {
  const ShapeCase cases[] = {
      {"Cube", &Mesh::Cube, {0, 0, 0}},     {"Sphere", &Mesh::Sphere, {0, 0, 0}},
      {"Cone", &Mesh::Cone, {0, 0.25f, 0}}, {"Pyramid", &Mesh::Pyramid, {0, 0.25f, 0}},
      {"Quad", &Mesh::Quad, {0, -1, 0}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<const Mesh> mesh = c.make();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh, c.make()) << "cached";
    const auto& v = mesh->Vertices();
    const auto& idx = mesh->Indices();
    ASSERT_EQ(idx.size() % 3, 0u);
    ASSERT_FALSE(idx.empty());
    for (size_t i = 0; i < idx.size(); i += 3) {
      ASSERT_LT(std::max({idx[i], idx[i + 1], idx[i + 2]}), v.size());
      const glm::vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position,
                      d = v[idx[i + 2]].position;
      const glm::vec3 n = glm::cross(b - a, d - a);
      if (glm::length(n) < 1e-7f) continue;  // a sliver at a pole
      const glm::vec3 out = (a + b + d) / 3.0f - c.inside;
      EXPECT_GT(glm::dot(n, out), 0.0f) << "triangle " << i / 3;
      for (uint32_t k : {idx[i], idx[i + 1], idx[i + 2]}) {
        EXPECT_GT(glm::dot(v[k].normal, out), -1e-4f) << "normal of vertex " << k;
      }
    }
  }
}

TEST(MeshShapesTest, ShapesFitTheirUnitBounds) {
  for (auto make : {&Mesh::Sphere, &Mesh::Cone, &Mesh::Pyramid, &Mesh::Quad}) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& vertex : make()->Vertices()) {
      lo = glm::min(lo, vertex.position);
      hi = glm::max(hi, vertex.position);
    }
    EXPECT_NEAR(hi.x - lo.x, 1.0f, 1e-3f) << make()->Name();
    EXPECT_NEAR(hi.z - lo.z, 1.0f, 1e-3f) << make()->Name();
  }
}

}  // namespace
}  // namespace tw

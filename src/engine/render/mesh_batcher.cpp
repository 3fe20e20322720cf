#include "engine/render/mesh_batcher.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"

namespace tw {

namespace {

MeshInstance InstanceOf(const glm::mat4& model, const Material& material, float defaultRim) {
  const Material::Shading& s = material.ShadingValues();
  MeshInstance i;
  i.model = model;
  i.normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  i.color = material.Color();
  i.emissionRim = glm::vec4(s.emission, s.hasRim ? s.rim : defaultRim);
  i.edgeColor = s.edgeColor;
  i.scaleEdge = glm::vec4(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                          glm::length(glm::vec3(model[2])), s.edge);
  i.unlit = s.unlit;
  return i;
}

// Renderers, their materials and objects lie scattered over the heap, and waiting for each in
// turn is most of a frame's cost on a large stage: ask for those a few steps ahead early.
void Prefetch(const std::vector<MeshRenderer*>& visible, size_t k) {
  constexpr size_t RENDERER_AHEAD = 16;
  constexpr size_t PARTS_AHEAD = 8;
  if (k + RENDERER_AHEAD < visible.size()) __builtin_prefetch(visible[k + RENDERER_AHEAD]);
  if (k + PARTS_AHEAD < visible.size()) {
    const MeshRenderer* ahead = visible[k + PARTS_AHEAD];
    if (const Material* m = ahead->SharedMaterial().get()) {
      __builtin_prefetch(m);
      __builtin_prefetch(reinterpret_cast<const char*>(m) + 64);
    }
    __builtin_prefetch(&ahead->GetTransform());
  }
}

}  // namespace

const glm::mat4& MeshBatcher::ParentMatrix(const Transform& parent) {
  // Parts of one object sit side by side in the list: their parent's pose is worked out once.
  if (&parent != memoParent) {
    memoParent = &parent;
    memoParentMatrix = parent.LocalToWorldMatrix();
  }
  return memoParentMatrix;
}

MeshBatcher::MeshGroup& MeshBatcher::GroupFor(const std::shared_ptr<const Mesh>& mesh,
                                              bool mirrored) {
  const uint64_t id = mesh->Id();
  const auto matches = [&](const MeshGroup& g) { return g.meshId == id && g.mirrored == mirrored; };
  // Neighbours in the list mostly share a mesh; a scene has few meshes, so a scan finds others.
  if (lastGroup >= groups.size() || !matches(groups[lastGroup])) {
    const auto found = std::find_if(groups.begin(), groups.end(), matches);
    lastGroup = static_cast<size_t>(found - groups.begin());
    if (found == groups.end()) {
      MeshGroup& added = groups.emplace_back();
      added.meshId = id;
      added.mirrored = mirrored;
    }
  }
  MeshGroup& group = groups[lastGroup];
  group.mesh = &mesh;
  return group;
}

void MeshBatcher::LeaveOutEnclosed(const glm::mat4& view, float near) {
  const std::shared_ptr<const Mesh> cube = Mesh::Cube();
  solid.Clear();
  for (const MeshGroup& g : groups) {
    if (g.mesh && g.mesh->get() == cube.get()) {
      for (const MeshInstance& i : g.instances) solid.AddIfCell(i.model);
    }
  }
  if (!solid.Build(view, near)) return;
  for (MeshGroup& g : groups) {
    if (!g.mesh) continue;
    const Mesh& mesh = **g.mesh;
    std::erase_if(g.instances, [&](const MeshInstance& i) {
      return solid.Hides(i.model, mesh.BoundsMin(), mesh.BoundsMax());
    });
  }
}

void MeshBatcher::Gather(const glm::mat4& view, float near, float defaultRim) {
  for (MeshGroup& g : groups) {
    g.instances.clear();
    g.mesh = nullptr;
  }
  seeThrough.clear();
  seeThroughUnsorted.clear();
  seeThroughSorted.clear();
  opaque.clear();
  transparent.clear();
  instanceCount = 0;
  memoParent = nullptr;

  static const Material FALLBACK;
  const std::vector<MeshRenderer*>& visible = MeshRenderer::Visible();
  for (size_t k = 0; k < visible.size(); ++k) {
    Prefetch(visible, k);
    MeshRenderer* r = visible[k];
    if (!r->GetMesh() || !r->IsDrawn()) continue;
    const Material& material = r->SharedMaterial() ? *r->SharedMaterial() : FALLBACK;
    const bool isSeeThrough = material.IsTransparent();
    if (isSeeThrough && material.Color().a <= 0.0f) continue;
    const Transform& t = r->GetTransform();
    const glm::mat4 model =
        t.Parent() ? ParentMatrix(*t.Parent()) * t.LocalMatrix() : t.LocalMatrix();
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    if (isSeeThrough) {
      float depth = (view * glm::vec4(glm::vec3(model[3]), 1.0f)).z;
      // A broken pose still sorts: it goes first, as the farthest.
      if (std::isnan(depth)) depth = std::numeric_limits<float>::infinity();
      seeThrough.push_back(
          {depth, static_cast<uint32_t>(seeThroughUnsorted.size()), &r->GetMesh(), mirrored});
      seeThroughUnsorted.push_back(InstanceOf(model, material, defaultRim));
    } else {
      GroupFor(r->GetMesh(), mirrored).instances.push_back(InstanceOf(model, material, defaultRim));
    }
  }

  LeaveOutEnclosed(view, near);
  for (const MeshGroup& g : groups) {
    if (g.instances.empty()) continue;
    opaque.push_back({g.mesh, g.mirrored, g.instances.data(), g.instances.size()});
    instanceCount += g.instances.size();
  }

  if (seeThrough.empty()) return;
  // Farthest first, so nearer see-through surfaces blend over farther ones; equally far ones
  // keep the order they were enabled in.
  std::sort(seeThrough.begin(), seeThrough.end(), [](const SeeThrough& a, const SeeThrough& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  for (const SeeThrough& s : seeThrough) seeThroughSorted.push_back(seeThroughUnsorted[s.order]);
  for (size_t i = 0; i < seeThrough.size(); ++i) {
    const SeeThrough& s = seeThrough[i];
    if (!transparent.empty() && transparent.back().mesh->get() == s.mesh->get() &&
        transparent.back().mirrored == s.mirrored) {
      ++transparent.back().count;
      continue;
    }
    transparent.push_back({s.mesh, s.mirrored, &seeThroughSorted[i], 1});
  }
  instanceCount += seeThrough.size();
}

void MeshBatcher::Forget(uint64_t meshId) {
  std::erase_if(groups, [meshId](const MeshGroup& g) { return g.meshId == meshId; });
  lastGroup = 0;
}

}  // namespace tw

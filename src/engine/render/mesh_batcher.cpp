#include "engine/render/mesh_batcher.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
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
  i.shading.color = material.Color();
  i.shading.emissionRim = glm::vec4(s.emission, s.hasRim ? s.rim : defaultRim);
  i.shading.edgeColor = s.edgeColor;
  i.shading.scaleEdge =
      glm::vec4(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                glm::length(glm::vec3(model[2])), s.edge);
  i.shading.unlit = s.unlit;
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

// Batchers and still meshes are told apart across batchers, since renderers keep what any saw.
uint64_t NextSerial() {
  static uint64_t next = 0;
  return ++next;
}

// A matrix times a vector as the lit shader's `m * v` works it out: the columns added one
// after the other, each product and sum rounded on its own (glm adds them in pairs). So a
// still vertex lands on the very spot, and gets the very normal, its instanced draw gives it.
glm::vec3 ByColumns(const glm::vec3& c0, const glm::vec3& c1, const glm::vec3& c2,
                    const glm::vec3& v) {
  glm::vec3 sum = c0 * v.x;
  const glm::vec3 second = c1 * v.y;
  sum += second;
  const glm::vec3 third = c2 * v.z;
  sum += third;
  return sum;
}

glm::vec3 Placed(const glm::mat4& model, const glm::vec3& position) {
  glm::vec3 placed = ByColumns(model[0], model[1], model[2], position);
  placed += glm::vec3(model[3]);
  return placed;
}

constexpr uint32_t NO_LOOK = std::numeric_limits<uint32_t>::max();

// The run of the still mesh for a triangle of this (unnormalised) outward normal: 2 * axis, plus
// 1 when it faces down that axis, for a normal along an axis; the last run for any other.
size_t RunOf(const glm::vec3& normal) {
  const glm::vec3 a = glm::abs(normal);
  const int axis = a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
  const float across = a[(axis + 1) % 3] + a[(axis + 2) % 3];
  if (!(a[axis] > 0.0f) || across > a[axis] * 1.0e-4f) return MeshBatcher::Still::RUNS - 1;
  return static_cast<size_t>(axis * 2 + (normal[axis] < 0.0f ? 1 : 0));
}

// Whether a mesh's box, placed by `model`, lies wholly outside the view volume. The camera is
// orthographic, so clip space is an affine image of the world and the box's clip-space bounds
// follow from its centre and the absolute matrix. A hair of slack keeps anything that touches
// an edge; a broken pose compares false and stays drawn.
bool OutsideView(const glm::mat4& viewProjection, const glm::mat4& model, const Mesh& mesh) {
  constexpr float EDGE = 1.0f + 1.0e-4f;
  const glm::mat4 toClip = viewProjection * model;
  const glm::vec3 half = (mesh.BoundsMax() - mesh.BoundsMin()) * 0.5f;
  const glm::vec3 centre =
      glm::vec3(toClip * glm::vec4((mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f, 1.0f));
  const glm::vec3 reach = glm::abs(glm::vec3(toClip[0])) * half.x +
                          glm::abs(glm::vec3(toClip[1])) * half.y +
                          glm::abs(glm::vec3(toClip[2])) * half.z;
  return glm::any(glm::greaterThan(centre - reach, glm::vec3(EDGE))) ||
         glm::any(glm::lessThan(centre + reach, glm::vec3(-EDGE)));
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
  if (stillShown) {
    for (const glm::ivec3& c : stillCells.Cells()) solid.Add(c);
  }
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

MeshBatcher::MeshBatcher() : serial(NextSerial()) {}

bool MeshBatcher::Gather(const glm::mat4& view, const glm::mat4& projection, float near,
                         float defaultRim) {
  ++frame;
  const Stamp now{Transform::PoseChanges(),
                  Material::Changes(),
                  MeshRenderer::Changes(),
                  view,
                  projection,
                  near,
                  defaultRim};
  if (gathered && now == last && frame < nextLook) return false;
  gathered = true;
  last = now;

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
  const Walked walked = Walk(view, defaultRim);

  // A still object that changed or left takes the still mesh down with it; newcomers wait for
  // the next making, and makings keep their distance.
  const bool broken = walked.changedMembers > 0 || walked.members != stillMembers;
  const bool due = frame >= stillMadeAt + REMAKE_EVERY_FRAMES;
  if ((broken || walked.newcomers > 0) && due) {
    MakeStill(steady);
  } else if (broken) {
    DropStill();
  }
  nextLook = walked.soonest;
  if (!due && (broken || walked.newcomers > 0)) {
    nextLook = std::min(nextLook, stillMadeAt + REMAKE_EVERY_FRAMES);
  }
  stillShown = still.id != 0 && stillCells.ClearOfNearPlane(view, near);

  for (const OpaqueSeen& o : opaqueSeen) {
    MeshRenderer* r = o.renderer;
    if (stillShown && r->seen.still == still.id) continue;
    GroupFor(r->GetMesh(), o.mirrored).instances.push_back(r->seen.instance);
  }
  LeaveOutEnclosed(view, near);
  // Out of view objects are not sent at all: a stage rising in from below costs nothing.
  const glm::mat4 viewProjection = projection * view;
  for (MeshGroup& g : groups) {
    if (g.instances.empty()) continue;
    const Mesh& mesh = **g.mesh;
    std::erase_if(g.instances, [&](const MeshInstance& i) {
      return OutsideView(viewProjection, i.model, mesh);
    });
    if (g.instances.empty()) continue;
    opaque.push_back({g.mesh, g.mirrored, g.instances.data(), g.instances.size()});
    instanceCount += g.instances.size();
  }

  std::erase_if(seeThrough, [&](const SeeThrough& s) {
    return OutsideView(viewProjection, seeThroughUnsorted[s.order].model, **s.mesh);
  });
  if (seeThrough.empty()) return true;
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
  return true;
}

MeshBatcher::Walked MeshBatcher::Walk(const glm::mat4& view, float defaultRim) {
  Walked walked;
  opaqueSeen.clear();
  steady.clear();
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
    const MeshInstance instance = InstanceOf(model, material, defaultRim);
    Seen& seen = r->seen;
    const uint64_t meshId = r->GetMesh()->Id();
    const bool member = still.id != 0 && seen.still == still.id;
    if (member) ++walked.members;
    if (seen.batcher != serial || seen.meshId != meshId ||
        std::memcmp(&seen.instance, &instance, sizeof(MeshInstance)) != 0) {
      seen.instance = instance;
      seen.meshId = meshId;
      seen.batcher = serial;
      seen.changedAt = frame;
      if (member) ++walked.changedMembers;
    }
    if (isSeeThrough) {
      float depth = (view * glm::vec4(glm::vec3(model[3]), 1.0f)).z;
      // A broken pose still sorts: it goes first, as the farthest.
      if (std::isnan(depth)) depth = std::numeric_limits<float>::infinity();
      seeThrough.push_back(
          {depth, static_cast<uint32_t>(seeThroughUnsorted.size()), &r->GetMesh(), mirrored});
      seeThroughUnsorted.push_back(instance);
      continue;
    }
    opaqueSeen.push_back({r, mirrored});
    // A mirrored object would turn the still mesh's faces inside out: it stays in a batch.
    if (mirrored || !stillKept) continue;
    if (frame >= seen.changedAt + STILL_AFTER_FRAMES) {
      steady.push_back(r);
      if (!member) ++walked.newcomers;
    } else {
      walked.soonest = std::min(walked.soonest, seen.changedAt + STILL_AFTER_FRAMES);
    }
  }
  return walked;
}

uint32_t MeshBatcher::LookOf(const MeshShading& shading) {
  uint32_t words[sizeof(MeshShading) / sizeof(uint32_t)];
  std::memcpy(words, &shading, sizeof(words));
  uint64_t hash = 14695981039346656037ull;
  for (uint32_t w : words) hash = (hash ^ w) * 1099511628211ull;
  const size_t mask = lookSlots.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    uint32_t& slot = lookSlots[at];
    if (slot == NO_LOOK) {
      slot = static_cast<uint32_t>(still.looks.size());
      still.looks.push_back(shading);
      return slot;
    }
    if (std::memcmp(&still.looks[slot], &shading, sizeof(MeshShading)) == 0) return slot;
  }
}

void MeshBatcher::MakeStill(const std::vector<MeshRenderer*>& members) {
  still.vertices.clear();
  still.indices.clear();
  still.looks.clear();
  stillCells.Clear();
  triangles.clear();
  const Mesh* cube = Mesh::Cube().get();
  for (const MeshRenderer* r : members) {
    if (r->GetMesh().get() == cube) stillCells.AddIfCell(r->seen.instance.model);
  }
  // Room for every triangle of everything drawn, so making the mesh again takes no allocation
  // whichever objects stand and however their kept triangles fall.
  size_t vertexBound = 0, indexBound = 0;
  const auto add = [&](const Mesh& mesh) {
    vertexBound += mesh.Vertices().size();
    indexBound += mesh.Indices().size();
  };
  for (const OpaqueSeen& o : opaqueSeen) add(*o.renderer->GetMesh());
  for (const SeeThrough& t : seeThrough) add(**t.mesh);
  still.vertices.reserve(vertexBound);
  still.indices.reserve(indexBound);
  still.looks.reserve(opaqueSeen.size());
  triangles.reserve(indexBound / 3);
  // Half empty at most, so a look is found in a step or two.
  lookSlots.assign(std::bit_ceil(opaqueSeen.size() * 2 + 1), NO_LOOK);
  stillCells.Build();
  still.id = NextSerial();
  constexpr uint32_t NONE = std::numeric_limits<uint32_t>::max();
  for (MeshRenderer* r : members) {
    r->seen.still = still.id;
    const Mesh& mesh = *r->GetMesh();
    const MeshInstance& instance = r->seen.instance;
    if (stillCells.Hides(instance.model, mesh.BoundsMin(), mesh.BoundsMax())) continue;
    glm::ivec3 cell;
    const bool onCell = &mesh == cube && SolidCells::CellOf(instance.model, cell);
    const std::vector<MeshVertex>& vertices = mesh.Vertices();
    const std::vector<uint32_t>& indices = mesh.Indices();
    remap.assign(vertices.size(), NONE);
    uint32_t look = NO_LOOK;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      if (onCell) {
        // A face of a cube on a cell that another still cube touches cannot show.
        const glm::vec3 out = glm::mat3(instance.model) * vertices[indices[i]].normal;
        if (stillCells.Filled(cell + glm::ivec3(glm::round(out)))) continue;
      }
      const auto world = [&](size_t k) {
        return Placed(instance.model, vertices[indices[k]].position);
      };
      const glm::vec3 corners[3] = {world(i), world(i + 1), world(i + 2)};
      const glm::vec3 &a = corners[0], &b = corners[1], &c = corners[2];
      if (stillCells.HidesFront(a, b, c)) continue;
      if (look == NO_LOOK) look = LookOf(instance.shading);
      Triangle& kept = triangles.emplace_back();
      kept.run = RunOf(glm::cross(b - a, c - a));
      for (size_t k = 0; k < 3; ++k) {
        uint32_t& to = remap[indices[i + k]];
        if (to == NONE) {
          to = static_cast<uint32_t>(still.vertices.size());
          const MeshVertex& v = vertices[indices[i + k]];
          still.vertices.push_back({corners[k],
                                    ByColumns(instance.normalMatrix[0], instance.normalMatrix[1],
                                              instance.normalMatrix[2], v.normal),
                                    v.position, v.normal, look});
        }
        kept.corners[k] = to;
      }
    }
  }
  // The triangles run by run, each run in the order the objects came.
  size_t counts[Still::RUNS] = {};
  for (const Triangle& t : triangles) counts[t.run] += 3;
  size_t first = 0;
  for (size_t k = 0; k < Still::RUNS; ++k) {
    Still::Run& run = still.runs[k];
    run.facing = glm::vec3(0.0f);
    if (k < 6) run.facing[static_cast<int>(k / 2)] = k % 2 ? -1.0f : 1.0f;
    run.first = first;
    run.count = counts[k];
    first += run.count;
  }
  still.indices.resize(first);
  size_t at[Still::RUNS];
  for (size_t k = 0; k < Still::RUNS; ++k) at[k] = still.runs[k].first;
  for (const Triangle& t : triangles) {
    for (uint32_t corner : t.corners) still.indices[at[t.run]++] = corner;
  }
  stillMembers = members.size();
  stillMadeAt = frame;
}

void MeshBatcher::DropStill() {
  still.id = 0;
  still.vertices.clear();
  still.indices.clear();
  still.looks.clear();
  stillMembers = 0;
  stillCells.Clear();
}

void MeshBatcher::KeepNoStill() {
  stillKept = false;
  DropStill();
  stillShown = false;
  gathered = false;
}

void MeshBatcher::Forget(uint64_t meshId) {
  std::erase_if(groups, [meshId](const MeshGroup& g) { return g.meshId == meshId; });
  lastGroup = 0;
  gathered = false;
}

}  // namespace tw

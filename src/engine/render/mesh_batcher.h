#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"
#include "engine/render/solid_cells.h"

namespace tw {

class MeshRenderer;
class Transform;

// What the lit shader reads of a drawn object's material, with its scale for the edge lines.
struct MeshShading {
  glm::vec4 color;
  glm::vec4 emissionRim;  // emission rgb, rim strength
  glm::vec4 edgeColor;
  glm::vec4 scaleEdge;  // the model's scale along its axes, edge line width
  float unlit;
};

// What the lit shader reads per drawn object, laid out as its per-instance attributes.
struct MeshInstance {
  glm::mat4 model;
  glm::mat3 normalMatrix;
  MeshShading shading;
};

// A vertex of the still mesh. Its object stands, so the vertex is placed in the world and its
// normal turned as the lit shader turns it; the mesh's own position and normal stay for the
// edge lines, and the object's shading is an entry of the still mesh's table.
struct StillVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec3 localPosition;
  glm::vec3 localNormal;
  uint32_t look;  // the entry of Still::looks
};

// Gathers the renderers drawn in a frame into batches that one instanced draw each can show.
// Opaque renderers go by mesh and facing (a mirrored pose turns faces inside out), each
// batch in the order its renderers were enabled. See-through ones are sorted back to front
// and a batch is a run of neighbours in that order with the same mesh and facing, so they
// blend exactly as one draw per object would. Buffers are kept between frames.
//
// Opaque objects that have not changed for a while go into one still mesh instead, made of
// the triangles that can show: a cube face against another still cube on a whole cell, and an
// object the still cubes enclose, are left out. While nothing drawn changes (no pose, material
// or renderer, the same view), a frame reuses everything the last one worked out.
class MeshBatcher {
 public:
  struct Batch {
    const std::shared_ptr<const Mesh>* mesh = nullptr;  // the renderer's, valid this frame
    bool mirrored = false;
    const MeshInstance* instances = nullptr;
    size_t count = 0;
  };

  // The still objects' triangles; `id` changes whenever they do and is 0 while there are none.
  // Triangles facing one way along an axis come in one run of indices each, the rest in a last
  // run, so a view skips the runs it sees from behind. Objects shaded alike share an entry of
  // `looks`.
  struct Still {
    struct Run {
      glm::vec3 facing{0.0f};  // the axis direction its triangles face; 0 for any
      size_t first = 0;
      size_t count = 0;
    };
    static constexpr size_t RUNS = 7;
    uint64_t id = 0;
    std::vector<StillVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<MeshShading> looks;
    Run runs[RUNS];
  };

  // What a batcher last saw of a renderer, kept in the renderer so a frame needs no lookup.
  struct Seen {
    MeshInstance instance{};
    uint64_t meshId = 0;
    uint64_t batcher = 0;    // which batcher saw it; 0 for none
    uint64_t changedAt = 0;  // that batcher's frame the renderer last changed in
    uint64_t still = 0;      // the still mesh it is part of; 0 for none
  };

  // Frames an object stands unchanged before it joins the still mesh, and the fewest frames
  // between two makings of it (while things keep starting and stopping, the rest wait).
  static constexpr uint64_t STILL_AFTER_FRAMES = 8;
  static constexpr uint64_t REMAKE_EVERY_FRAMES = 8;

  MeshBatcher();

  // Reads MeshRenderer::Visible() for a camera with this view and (orthographic) projection
  // matrix and near plane. Opaque objects that cubes on cells enclose (SolidCells), and objects
  // whose box lies wholly outside the view volume, are left out of the batches. False when
  // nothing drawn changed since the last call: the batches, their instances and the still mesh
  // stand.
  bool Gather(const glm::mat4& view, const glm::mat4& projection, float near, float defaultRim);

  const std::vector<Batch>& Opaque() const { return opaque; }
  const std::vector<Batch>& Transparent() const { return transparent; }
  size_t InstanceCount() const { return instanceCount; }
  const Still& StillMesh() const { return still; }
  // Whether the still mesh is drawn this frame (its objects are then in no batch): not when
  // the camera's near plane reaches its cells, as the cut would show the faces left out.
  bool StillShown() const { return stillShown; }

  // Makes no still mesh from now on (for a renderer that cannot draw one): from the next
  // Gather, what stands is batched too.
  void KeepNoStill();

  // Lets go of the buffers kept for a mesh that is gone.
  void Forget(uint64_t meshId);

 private:
  struct MeshGroup {
    uint64_t meshId = 0;
    bool mirrored = false;
    const std::shared_ptr<const Mesh>* mesh = nullptr;
    std::vector<MeshInstance> instances;
  };
  struct SeeThrough {
    float depth;
    uint32_t order;
    const std::shared_ptr<const Mesh>* mesh;
    bool mirrored;
  };
  struct Stamp {
    uint64_t poses = 0, materials = 0, renderers = 0;
    glm::mat4 view{0.0f};
    glm::mat4 projection{0.0f};
    float near = 0.0f, rim = 0.0f;
    bool operator==(const Stamp&) const = default;
  };
  struct OpaqueSeen {
    MeshRenderer* renderer;
    bool mirrored;
  };
  // What a walk over the renderers found out about the still mesh.
  struct Walked {
    size_t members = 0;         // still objects drawn this frame
    size_t changedMembers = 0;  // of them, changed since the still mesh was made
    size_t newcomers = 0;       // steady objects not in it
    uint64_t soonest = std::numeric_limits<uint64_t>::max();  // when the next turns steady
  };

  Walked Walk(const glm::mat4& view, float defaultRim);
  void MakeStill(const std::vector<MeshRenderer*>& members);
  void DropStill();
  uint32_t LookOf(const MeshShading& shading);
  void LeaveOutEnclosed(const glm::mat4& view, float near);
  MeshGroup& GroupFor(const std::shared_ptr<const Mesh>& mesh, bool mirrored);
  const glm::mat4& ParentMatrix(const Transform& parent);

  const uint64_t serial;
  uint64_t frame = 0;
  bool gathered = false;
  Stamp last;
  // The first frame that may change the still mesh though nothing else changed.
  uint64_t nextLook = 0;

  std::vector<MeshGroup> groups;
  SolidCells solid;
  size_t lastGroup = 0;
  std::vector<SeeThrough> seeThrough;
  std::vector<MeshInstance> seeThroughUnsorted;
  std::vector<MeshInstance> seeThroughSorted;
  std::vector<OpaqueSeen> opaqueSeen;
  std::vector<MeshRenderer*> steady;  // unchanged long enough to be still
  std::vector<Batch> opaque;
  std::vector<Batch> transparent;
  size_t instanceCount = 0;
  const Transform* memoParent = nullptr;
  glm::mat4 memoParentMatrix{1.0f};

  Still still;
  size_t stillMembers = 0;
  SolidCells stillCells;
  uint64_t stillMadeAt = 0;
  bool stillShown = false;
  bool stillKept = true;
  struct Triangle {
    uint32_t corners[3];
    size_t run;
  };
  std::vector<uint32_t> remap;
  std::vector<Triangle> triangles;
  std::vector<uint32_t> lookSlots;  // an open hash of `still.looks` by value
};

}  // namespace tw

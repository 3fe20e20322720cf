#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/solid_cells.h"

namespace tw {

class Mesh;
class MeshRenderer;
class Transform;

// What the lit shader reads per drawn object, laid out as its per-instance attributes.
struct MeshInstance {
  glm::mat4 model;
  glm::mat3 normalMatrix;
  glm::vec4 color;
  glm::vec4 emissionRim;  // emission rgb, rim strength
  glm::vec4 edgeColor;
  glm::vec4 scaleEdge;  // the model's scale along its axes, edge line width
  float unlit;
};

// Gathers the renderers drawn in a frame into batches that one instanced draw each can show.
// Opaque renderers go by mesh and facing (a mirrored pose turns faces inside out), each
// batch in the order its renderers were enabled. See-through ones are sorted back to front
// and a batch is a run of neighbours in that order with the same mesh and facing, so they
// blend exactly as one draw per object would. Buffers are kept between frames.
class MeshBatcher {
 public:
  struct Batch {
    const std::shared_ptr<const Mesh>* mesh = nullptr;  // the renderer's, valid this frame
    bool mirrored = false;
    const MeshInstance* instances = nullptr;
    size_t count = 0;
  };

  // Reads MeshRenderer::Visible() for a camera with this view matrix and near plane. Opaque
  // objects that cubes on cells enclose (SolidCells) are left out.
  void Gather(const glm::mat4& view, float near, float defaultRim);

  const std::vector<Batch>& Opaque() const { return opaque; }
  const std::vector<Batch>& Transparent() const { return transparent; }
  size_t InstanceCount() const { return instanceCount; }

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

  void LeaveOutEnclosed(const glm::mat4& view, float near);
  MeshGroup& GroupFor(const std::shared_ptr<const Mesh>& mesh, bool mirrored);
  const glm::mat4& ParentMatrix(const Transform& parent);

  std::vector<MeshGroup> groups;
  SolidCells solid;
  size_t lastGroup = 0;
  std::vector<SeeThrough> seeThrough;
  std::vector<MeshInstance> seeThroughUnsorted;
  std::vector<MeshInstance> seeThroughSorted;
  std::vector<Batch> opaque;
  std::vector<Batch> transparent;
  size_t instanceCount = 0;
  const Transform* memoParent = nullptr;
  glm::mat4 memoParentMatrix{1.0f};
};

}  // namespace tw

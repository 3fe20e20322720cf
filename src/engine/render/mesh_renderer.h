#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_batcher.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

// Draws a mesh with a material at its object's pose. Enabled renderers are listed for the
// renderer, so drawing needs no walk over the scene.
class MeshRenderer : public Component {
 public:
  MeshRenderer();
  MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);

  const std::shared_ptr<const Mesh>& GetMesh() const { return mesh; }
  void SetMesh(std::shared_ptr<const Mesh> value) {
    mesh = std::move(value);
    ++changes;
  }
  // This renderer's material (made on first use); shared when set with SetSharedMaterial.
  Material& GetMaterial();
  const std::shared_ptr<Material>& SharedMaterial() const { return material; }
  void SetSharedMaterial(std::shared_ptr<Material> value) {
    material = std::move(value);
    ++changes;
  }

  // Draws this renderer only while `leader` is drawn too (a mark on a body that is switched
  // as one); null draws it on its own again. A leader that is gone hides it.
  void SetLeader(MeshRenderer* leader);
  // Whether the renderer draws this frame: enabled on an active object, not hidden, and its
  // leader too.
  bool IsDrawn() const;

  // A hidden renderer draws nothing but keeps its place in the visible list: switching a
  // stage's worth of them off and on again skips the enabling (RendererSwitch does).
  void SetHidden(bool value);
  bool Hidden() const { return hidden; }
  // Moves a listed renderer to the end of the list, where disabling and enabling it again
  // would put it; one that is not listed stays out.
  void MoveToBack();

  // Enabled renderers on active objects, in the order they were enabled.
  static const std::vector<MeshRenderer*>& Visible();
  // Counts every change of what any renderer draws (enabled, mesh, material, leader); with
  // Transform::PoseChanges and Material::Changes it says when nothing drawn has changed.
  static uint64_t Changes() { return changes; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class MeshBatcher;

  void Unlist();
  void Append();

  static inline uint64_t changes = 0;
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<Material> material;
  Ref<MeshRenderer> leader;
  bool hasLeader = false;
  bool hidden = false;
  size_t listSlot = 0;  // where OnEnable put it in the visible list
  MeshBatcher::Seen seen;
};

}  // namespace tw

#include "engine/render/mesh_renderer.h"

#include <algorithm>

namespace tw {

namespace {
// Enabled renderers in the order they were enabled; one that leaves leaves a null behind,
// so disabling a stage's worth of blocks is linear, and the list closes up when it is read.
struct VisibleList {
  std::vector<MeshRenderer*> renderers;
  size_t holes = 0;
};
// Never freed: components may leave after static destruction began (the engine's own
// static teardown at exit).
VisibleList& List() {
  static auto* list = new VisibleList();
  return *list;
}
}  // namespace

MeshRenderer::MeshRenderer() : mesh(Mesh::Cube()) {}

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
    : mesh(std::move(mesh)), material(std::move(material)) {}

Material& MeshRenderer::GetMaterial() {
  if (!material) {
    material = std::make_shared<Material>();
    ++changes;
  }
  return *material;
}

const std::vector<MeshRenderer*>& MeshRenderer::Visible() {
  VisibleList& list = List();
  if (list.holes > 0) {
    std::erase(list.renderers, nullptr);
    for (size_t i = 0; i < list.renderers.size(); ++i) list.renderers[i]->listSlot = i;
    list.holes = 0;
  }
  return list.renderers;
}

void MeshRenderer::SetLeader(MeshRenderer* value) {
  leader = value;
  hasLeader = value != nullptr;
  ++changes;
}

bool MeshRenderer::IsDrawn() const {
  if (hidden || !IsActiveAndEnabled()) return false;
  if (!hasLeader) return true;
  const MeshRenderer* l = leader.Get();
  return l && l != this && !l->hidden && l->IsActiveAndEnabled();
}

void MeshRenderer::SetHidden(bool value) {
  if (hidden == value) return;
  hidden = value;
  ++changes;
}

void MeshRenderer::MoveToBack() {
  VisibleList& list = List();
  if (listSlot >= list.renderers.size() || list.renderers[listSlot] != this) return;
  Unlist();
  Append();
}

void MeshRenderer::Append() {
  VisibleList& list = List();
  listSlot = list.renderers.size();
  list.renderers.push_back(this);
  ++changes;
}

void MeshRenderer::Unlist() {
  VisibleList& list = List();
  if (listSlot < list.renderers.size() && list.renderers[listSlot] == this) {
    list.renderers[listSlot] = nullptr;
    ++list.holes;
  }
  ++changes;
}

void MeshRenderer::OnEnable() {
  Append();
}

void MeshRenderer::OnDisable() {
  Unlist();
}

}  // namespace tw

#include "engine/render/mesh_renderer.h"

#include <algorithm>

namespace tw {

namespace {
// Never freed: components may leave after static destruction began (the engine's own
// static teardown at exit).
std::vector<MeshRenderer*>& List() {
  static auto* list = new std::vector<MeshRenderer*>();
  return *list;
}
}  // namespace

MeshRenderer::MeshRenderer() : mesh(Mesh::Cube()) {}

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
    : mesh(std::move(mesh)), material(std::move(material)) {}

Material& MeshRenderer::GetMaterial() {
  if (!material) material = std::make_shared<Material>();
  return *material;
}

const std::vector<MeshRenderer*>& MeshRenderer::Visible() {
  return List();
}

void MeshRenderer::SetLeader(MeshRenderer* value) {
  leader = value;
  hasLeader = value != nullptr;
}

bool MeshRenderer::IsDrawn() const {
  if (!IsActiveAndEnabled()) return false;
  if (!hasLeader) return true;
  const MeshRenderer* l = leader.Get();
  return l && l != this && l->IsActiveAndEnabled();
}

void MeshRenderer::OnEnable() {
  List().push_back(this);
}

void MeshRenderer::OnDisable() {
  std::erase(List(), this);
}

}  // namespace tw

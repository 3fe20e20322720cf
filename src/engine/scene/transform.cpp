#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/scene/euler.h"
#include "engine/scene/scene_object.h"

namespace tw {

glm::vec3 Transform::LocalEulerAngles() const {
  return QuatToEuler(localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
  SetLocalRotation(EulerToQuat(d));
}
glm::vec3 Transform::EulerAngles() const {
  return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
  SetRotation(EulerToQuat(d));
}

glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
  return parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::mat4 Transform::WorldToLocalMatrix() const {
  return glm::inverse(LocalToWorldMatrix());
}

namespace {

bool IsFinite(const glm::vec3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

bool Transform::IsIdentityChain() const {
  for (const Transform* t = this; t; t = t->parent) {
    if (t->localPosition != glm::vec3(0.0f) ||
        t->localRotation != glm::quat(1.0f, 0.0f, 0.0f, 0.0f) || t->localScale != glm::vec3(1.0f)) {
      return false;
    }
  }
  return true;
}

// The stage's parents sit at the origin, and a stage places and raises every block through
// them: under such a chain the matrices are exact identities and the point comes back as it
// went in (a zero may differ in sign). A point that is not finite takes the matrices, which
// turn it into the NaNs callers check for.
glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  if (IsFinite(p) && IsIdentityChain()) return p + glm::vec3(0.0f);
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  if (IsFinite(p) && IsIdentityChain()) return p + glm::vec3(0.0f);
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::Position() const {
  return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& p) {
  if (!parent) {
    SetLocalPosition(p);
    return;
  }
  // Under a parent scaled to nothing no local position reaches `p`: keep the local one rather
  // than write infinities.
  const glm::vec3 local = parent->InverseTransformPoint(p);
  if (IsFinite(local)) {
    SetLocalPosition(local);
  }
}

glm::quat Transform::Rotation() const {
  return parent ? glm::normalize(parent->Rotation() * localRotation) : localRotation;
}

void Transform::SetRotation(const glm::quat& q) {
  SetLocalRotation(parent ? glm::normalize(glm::inverse(parent->Rotation()) * q) : q);
}

glm::vec3 Transform::LossyScale() const {
  return parent ? parent->LossyScale() * localScale : localScale;
}

void Transform::DetachFromParent() {
  if (!parent) return;
  ++poseChanges;
  auto& siblings = parent->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent = nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
  if (newParent == parent) return;
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no loops
  const glm::vec3 worldPos = Position();
  const glm::quat worldRot = Rotation();
  const glm::vec3 worldScale = LossyScale();
  DetachFromParent();
  if (!newParent) {
    owner->OnBecameRoot();
  } else {
    if (!parent) owner->OnLeftRoots();
    parent = newParent;
    ++poseChanges;
    newParent->children.push_back(this);
    // A subtree belongs to its parent's scene: it leaves (or survives) a scene change with it.
    if (owner->scene != newParent->owner->scene) owner->MoveTreeToScene(newParent->owner->scene);
  }
  if (keepWorldPose) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
    for (int i = 0; i < 3; ++i) {
      if (parentScale[i] != 0.0f) localScale[i] = worldScale[i] / parentScale[i];
    }
  }
  owner->OnHierarchyActiveMaybeChanged();
}

int Transform::GetSiblingIndex() const {
  if (!parent) return owner->RootIndex();
  auto it = std::find(parent->children.begin(), parent->children.end(), this);
  return static_cast<int>(it - parent->children.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent) {
    owner->SetRootIndex(index);
    return;
  }
  auto& s = parent->children;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(static_cast<int>(1 << 30));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform* Transform::Find(const std::string& name) const {
  for (Transform* child : children) {
    if (child->Object().Name() == name) return child;
    if (Transform* found = child->Find(name)) return found;
  }
  return nullptr;
}

}  // namespace tw

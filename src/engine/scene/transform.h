#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tw {

class SceneObject;

// Local pose relative to the parent, ordered children; world pose is derived on demand.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Object() const { return *owner; }

  const glm::vec3& LocalPosition() const { return localPosition; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition = p;
    ++poseChanges;
  }
  const glm::quat& LocalRotation() const { return localRotation; }
  void SetLocalRotation(const glm::quat& q) {
    localRotation = q;
    ++poseChanges;
  }
  const glm::vec3& LocalScale() const { return localScale; }
  void SetLocalScale(const glm::vec3& s) {
    localScale = s;
    ++poseChanges;
  }

  // Degrees, R = Ry * Rx * Rz; read back in [0, 360).
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& worldPosition);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& worldRotation);
  glm::vec3 LossyScale() const;

  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const;
  // This transform and every ancestor at the origin, unturned and unscaled.
  bool IsIdentityChain() const;
  glm::vec3 TransformPoint(const glm::vec3& localPoint) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& worldPoint) const;

  // Counts every change of any transform's local pose or parent: while it stands still, every
  // world pose does too, and a renderer may keep what it worked out from them.
  static uint64_t PoseChanges() { return poseChanges; }

  Transform* Parent() const { return parent; }
  // keepWorldPose: the object stays where it is in the world; otherwise its local pose is kept.
  void SetParent(Transform* newParent, bool keepWorldPose = true);
  const std::vector<Transform*>& Children() const { return children; }
  int ChildCount() const { return static_cast<int>(children.size()); }
  Transform* GetChild(int index) const { return children.at(static_cast<size_t>(index)); }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;
  // First descendant (depth first) whose object has this name.
  Transform* Find(const std::string& name) const;

 private:
  friend class SceneObject;
  friend class World;
  void DetachFromParent();

  static inline uint64_t poseChanges = 0;
  SceneObject* owner;
  Transform* parent = nullptr;
  std::vector<Transform*> children;
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};
};

}  // namespace tw

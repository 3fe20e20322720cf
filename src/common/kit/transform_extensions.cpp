/*
 * Changes one component by reading the whole vector, replacing that part and writing the vector
 * back, so the other components keep the values just read.
 */
#include "common/kit/transform_extensions.h"

#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace tw::TransformExtensions {

void SetPosY(Transform& t, float y) {
  glm::vec3 p = t.Position();
  p.y = y;
  t.SetPosition(p);
}

void SetLocalPosY(Transform& t, float y) {
  glm::vec3 p = t.LocalPosition();
  p.y = y;
  t.SetLocalPosition(p);
}

void SetScale(Transform& t, float s) {
  t.SetLocalScale(glm::vec3(s));
}

void SetLocalRot(Transform& t, float a) {
  t.SetLocalEulerAngles(glm::vec3(a));
}

void SetLocalRotY(Transform& t, float y) {
  glm::vec3 e = t.LocalEulerAngles();
  e.y = y;
  t.SetLocalEulerAngles(e);
}

void SetLocalRotZ(Transform& t, float z) {
  glm::vec3 e = t.LocalEulerAngles();
  e.z = z;
  t.SetLocalEulerAngles(e);
}

void DestroyChildren(Transform& t) {
  // A copy, so the walk does not depend on the transform's own list while the children are being
  // destroyed.
  const std::vector<Transform*> children = t.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->Object().Destroy();
}

}  // namespace tw::TransformExtensions

#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "game/model/small_list.h"
#include "game/stage_data/grid_pos.h"

namespace tw {

class SceneObject;
class Transform;

// First step of a turn: tips the body a quarter turn over its bottom edge, in the model and
// on screen, with the undo records of both. Expects its object to stand unrotated, so that
// the pivot's local axes are the world axes.
class PlayerRotator : public Component {
 public:
  static constexpr double ROTATE_DURATION = 0.12;
  static constexpr const char* TMP_PARENT_NAME = "TmpPlayerParent";

  // Afterwards CachedRotatedResult tells whether the body moved.
  Routine ExecuteRotateProcess(GridPos direction);
  bool CachedRotatedResult() const { return cachedRotatedResult; }

  // The pivot the cubes hang under while they turn; made (again) when missing.
  Transform& CachedTmpParent();
  // Ends a running tip at once, the cubes back under their own parents.
  void CompleteRunningAnim();

 private:
  // At most the two cubes of a fused body, kept inline so a tip allocates nothing.
  using Cubes = SmallList<Ref<SceneObject>, 2>;
  using Parents = SmallList<Ref<SceneObject>, 2>;

  bool Rotate(GridPos direction);
  Routine PlayRotateAnim(glm::vec3 point, GridPos axis);
  Routine PlayRotateAnimInternal(glm::vec3 point, GridPos axis, float angle, double duration);
  void PlayRotateAnimInternalImmediate(glm::vec3 point, GridPos axis, float angle);
  // The body's cubes and their parents now, in body order.
  static Cubes BodyCubes();
  static Parents ParentsOf(const Cubes& cubes);
  void StartRotateAnimProcess(glm::vec3 point, const Cubes& cubes);
  static void EndRotateAnimProcess(const Cubes& cubes, const Parents& originParents);

  Ref<SceneObject> cachedTmpParent;
  bool cachedRotatedResult = false;
  TweenHandle rotateTween;
};

}  // namespace tw

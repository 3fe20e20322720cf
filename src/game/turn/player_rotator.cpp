/*
 * Tips the body by a quarter turn: the model's cells change first, then the cubes swing around an
 * edge on screen. For the swing the cubes are hung under a temporary pivot, the pivot is turned,
 * and they are handed back to their former parents and snapped to the grid. Undo takes the same
 * path with the opposite angle and no tween. The turn reads CachedRotatedResult() afterwards to
 * decide whether the remaining steps run.
 */
#include "game/turn/player_rotator.h"

#include <cmath>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "common/services/audio/se_manager.h"
#include "engine/scene/euler.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/model/rotate_model.h"
#include "game/state/undo_manager.h"

namespace tw {

namespace {

// Tips only ever turn by quarter turns: rounding keeps hundreds of moves from drifting off
// the grid.
void SnapToGrid(Transform& t) {
  // A position of 2.9998 becomes 3, so small errors end with each tip instead of adding up.
  t.SetPosition(glm::round(t.Position()));
  // For an orientation made of quarter turns each matrix entry is -1, 0 or 1, so rounding the
  // entries gives the exact orientation, which rounding quaternion components would not.
  glm::mat3 m = glm::mat3_cast(t.Rotation());
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) m[c][r] = std::round(m[c][r]);
  }
  t.SetRotation(glm::normalize(glm::quat_cast(m)));
}

}  // namespace

Transform& PlayerRotator::CachedTmpParent() {
  // The pivot is kept between tips and made again only when it is gone or being destroyed.
  if (SceneObject* existing = cachedTmpParent.Get(); existing && !existing->IsDestroying()) {
    return existing->GetTransform();
  }
  SceneObject& created = SceneObject::Create(TMP_PARENT_NAME, &GetTransform());
  cachedTmpParent = Ref<SceneObject>(&created);
  return created.GetTransform();
}

Routine PlayerRotator::ExecuteRotateProcess(GridPos direction) {
  // Cleared first, so a refused tip does not leave the previous turn's true behind.
  cachedRotatedResult = false;
  const RotateModel* rule = ModelProvider::RotateModel();
  const PlayerModel* player = ModelProvider::PlayerModel();
  if (!rule || !player || !rule->CanRotate(direction)) co_return;
  // The edge is computed from the cells before Rotate() changes them.
  const std::optional<glm::vec3> point =
      rule->GetRotatePoint(direction, player->OriginalPlayerPos(), player->FusionedPlayerPos());
  if (!point) co_return;
  const GridPos axis = RotateModel::GetRotateAxis(direction);
  cachedRotatedResult = Rotate(direction);
  co_await PlayRotateAnim(*point, axis);
}

bool PlayerRotator::Rotate(GridPos direction) {
  PlayerModel* player = ModelProvider::PlayerModel();
  const RotateModel* rule = ModelProvider::RotateModel();
  const GridPos origin = player->OriginalPlayerPos();
  const OptionalGridPos partner = player->FusionedPlayerPos();
  const std::optional<BodyPos> next = rule->GetRotatePos(direction, origin, partner);
  if (!next) return false;
  player->UpdatePlayerPos(next->OriginalPlayerPos, next->FusionedPlayerPos);
  // Undo runs this after the cubes have been turned back, because the animation's record is added
  // later.
  UndoManager::AddRecord([origin, partner] {
    if (PlayerModel* p = ModelProvider::PlayerModel()) p->UpdatePlayerPos(origin, partner);
  });
  // A change in either cell counts as a move.
  return origin != next->OriginalPlayerPos || partner != next->FusionedPlayerPos;
}

Routine PlayerRotator::PlayRotateAnim(glm::vec3 point, GridPos axis) {
  co_await PlayRotateAnimInternal(point, axis, 90.0f, ROTATE_DURATION);
  Ref<PlayerRotator> self(this);
  // Turning by -90 around the same point and axis cancels the +90 of the tip.
  UndoManager::AddRecord([self, point, axis] {
    if (PlayerRotator* r = self.Get()) r->PlayRotateAnimInternalImmediate(point, axis, -90.0f);
  });
}

Routine PlayerRotator::PlayRotateAnimInternal(glm::vec3 point, GridPos axis, float angle,
                                              double duration) {
  if (SEManager* se = SEManager::I()) {
    se->Play(SEClipName::PLAYER_ROTATE, std::nullopt, SEManager::DEFAULT_PRIORITY);
  }
  const Cubes cubes = BodyCubes();
  // Taken before the cubes are hung under the pivot, after which their former parents could no
  // longer be read from them.
  const Parents originParents = ParentsOf(cubes);
  StartRotateAnimProcess(point, cubes);
  // An axis of (1, 0, 0) gives a relative turn of (90, 0, 0) degrees. The cubes are handed back in
  // the tween's completion callback, not after the wait below, so this also happens when the
  // routine has been stopped and CompleteRunningAnim finishes the tween.
  rotateTween =
      Tweens::LocalRotate(CachedTmpParent(), glm::vec3(axis) * angle, duration)
          .SetRelative()
          .SetLink(*this)
          .OnComplete([cubes, originParents] { EndRotateAnimProcess(cubes, originParents); });
  const TweenHandle tween = rotateTween;
  co_await tween.WaitForCompletion();
}

void PlayerRotator::PlayRotateAnimInternalImmediate(glm::vec3 point, GridPos axis, float angle) {
  // Later records have already been reversed when this runs, so the player list again holds the
  // cubes that tipped.
  const Cubes cubes = BodyCubes();
  const Parents originParents = ParentsOf(cubes);
  StartRotateAnimProcess(point, cubes);
  CachedTmpParent().SetLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(axis)));
  EndRotateAnimProcess(cubes, originParents);
}

void PlayerRotator::CompleteRunningAnim() {
  if (rotateTween.IsActive()) rotateTween.Complete();
}

PlayerRotator::Cubes PlayerRotator::BodyCubes() {
  Cubes cubes;
  if (const PlayerModel* player = ModelProvider::PlayerModel()) {
    for (BlockBaseController* cube : player->GetPlayerList()) {
      if (cube) cubes.push_back(Ref<SceneObject>(&cube->Object()));
    }
  }
  return cubes;
}

PlayerRotator::Parents PlayerRotator::ParentsOf(const Cubes& cubes) {
  Parents parents;
  for (const auto& cube : cubes) {
    Transform* parent = cube ? cube->GetTransform().Parent() : nullptr;
    // An entry is added even when there is no parent: EndRotateAnimProcess pairs cubes and parents
    // by index.
    parents.push_back(Ref<SceneObject>(parent ? &parent->Object() : nullptr));
  }
  return parents;
}

void PlayerRotator::StartRotateAnimProcess(glm::vec3 point, const Cubes& cubes) {
  Transform& pivot = CachedTmpParent();
  // The pivot must be at the edge with its rotation reset before the cubes join it; it still
  // carries the quarter turn of the last tip.
  pivot.SetPosition(point);
  pivot.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  for (const auto& cube : cubes) {
    if (cube) cube->GetTransform().SetParent(&pivot, true);
  }
}

void PlayerRotator::EndRotateAnimProcess(const Cubes& cubes, const Parents& originParents) {
  for (size_t i = 0; i < cubes.size(); ++i) {
    SceneObject* cube = cubes[i].Get();
    if (!cube) continue;
    SceneObject* parent = originParents[i].Get();
    Transform& t = cube->GetTransform();
    // A cube that had no parent, or whose parent has since gone, ends up without one.
    t.SetParent(parent ? &parent->GetTransform() : nullptr, true);
    // Snapped only after leaving the pivot, so the cube's final placement is what gets rounded.
    SnapToGrid(t);
  }
}

}  // namespace tw

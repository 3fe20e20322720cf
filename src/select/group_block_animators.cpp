/*
 * Poses the special blocks of four group pages from a fractional page number. UpdateAnim switches
 * the animator's own object on or off; the three later groups also turn the value into a state
 * from 0 to 1 through Rise and set local heights from it. The active ranges are half open and
 * meet, so at 1.5 the third group is on and the second off.
 */
#include "select/group_block_animators.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace tw {

namespace {

void SetLocalY(Transform& t, float y) {
  glm::vec3 p = t.LocalPosition();
  p.y = y;
  t.SetLocalPosition(p);
}

}  // namespace

float IGroupBlockAnimator::Rise(float value, float centre) {
  // A quarter page off centre gives (1 - 0.5) * 1.5 = 0.75; the clamp makes the flat top near the
  // centre.
  return std::clamp((1.0f - 2.0f * std::abs(value - centre)) * 1.5f, 0.0f, 1.0f);
}

void Group1BlockAnimator::UpdateAnim(float value) {
  Object().SetActive(IsActive(value));
}

Group2BlockAnimator::Group2BlockAnimator(std::vector<Transform*> cutterMains)
    : cutterMains(std::move(cutterMains)) {}

void Group2BlockAnimator::UpdateAnim(float value) {
  Object().SetActive(IsActive(value));
  if (!IsActive(value)) return;
  const float state = GetState(value);
  // State 0 sinks the blades to -1.95, state 1 brings them to 0.
  for (Transform* t : cutterMains) SetLocalY(*t, CUTTER_DEPTH * state - CUTTER_DEPTH);
}

Group3BlockAnimator::Group3BlockAnimator(std::vector<LiftedBlock> liftedBlocks)
    : liftedBlocks(std::move(liftedBlocks)) {}

void Group3BlockAnimator::UpdateAnim(float value) {
  Object().SetActive(IsActive(value));
  if (!IsActive(value)) return;
  const float state = GetState(value);
  for (const LiftedBlock& lifted : liftedBlocks) {
    SetLocalY(*lifted.platform, state);
    // The switch may be empty; at 2.005 the light is off, at 2.02 it is on.
    if (lifted.setLight) lifted.setLight(std::abs(value - 2.0f) > LIGHT_OFF_WITHIN);
  }
}

Group4BlockAnimator::Group4BlockAnimator(std::vector<Transform*> spines)
    : spines(std::move(spines)) {}

void Group4BlockAnimator::UpdateAnim(float value) {
  Object().SetActive(IsActive(value));
  if (!IsActive(value)) return;
  const float state = GetState(value);
  for (Transform* t : spines) SetLocalY(*t, 0.2f * state + 0.8f);
}

}  // namespace tw

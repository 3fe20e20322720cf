/*
 * Turns the picker's scroll value into the pose of the 3-D unit. Awake subscribes to the shared
 * value, and a new value passes through UpdateUnit to the rotation, the group animators and the
 * goal block. OnEnable recounts the cleared stages and applies the current value at once, so
 * clears made since the last showing count without waiting for a scroll.
 */
#include "select/stage_group_block_unit.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "game/stage_data/stage_data_holder.h"
#include "select/group_block_animators.h"
#include "select/stage_group_scroll_value_handler.h"

namespace tw {

StageGroupBlockUnit::StageGroupBlockUnit(std::shared_ptr<StageDataHolder> stageDataHolder,
                                         Transform* rotationBase, Transform* goalBlock)
    : stageDataHolder(std::move(stageDataHolder)),
      rotationBase(rotationBase),
      goalBlock(goalBlock) {}

void StageGroupBlockUnit::Awake() {
  StageGroupScrollValueHandler::CurrentScrollValue()
      .Subscribe([this](const float& value) { UpdateUnit(value); })
      .AddTo(*this);
}

void StageGroupBlockUnit::OnEnable() {
  CacheClearedStates();
  UpdateUnit(StageGroupScrollValueHandler::CurrentScrollValue().Value());
}

const std::vector<IGroupBlockAnimator*>& StageGroupBlockUnit::Animators() {
  // The flag, not an empty list, marks the search as done, so a unit without animators is not
  // searched again. Animators added after the first call are not picked up.
  if (!animatorsFound) {
    animatorsFound = true;
    for (Component* c : Object().GetComponentsInChildren<Component>(true)) {
      // IGroupBlockAnimator does not derive from Component, so the cast has to cross over at run
      // time.
      if (auto* animator = dynamic_cast<IGroupBlockAnimator*>(c)) animators.push_back(animator);
    }
  }
  return animators;
}

void StageGroupBlockUnit::UpdateUnit(float value) {
  RotateUnit(value);
  UpdateUnitAnims(value);
  UpdateGoalBlockAnim(value);
}

void StageGroupBlockUnit::RotateUnit(float value) {
  // Page 1.5 stands at 135 degrees about the vertical axis.
  rotationBase->SetRotation(glm::angleAxis(glm::radians(value * 90.0f), glm::vec3(0, 1, 0)));
}

void StageGroupBlockUnit::UpdateUnitAnims(float value) {
  for (IGroupBlockAnimator* animator : Animators()) animator->UpdateAnim(value);
}

void StageGroupBlockUnit::CacheClearedStates() {
  cachedCompletedStages.clear();
  if (!stageDataHolder) return;
  for (const StageDataGroup& group : stageDataHolder->StageDataGroups()) {
    // One flag per group in list order, so the page number is the index.
    cachedCompletedStages.push_back(ClearedStageIdList::Count(group.Id()) >=
                                    static_cast<int>(group.StageDataList().size()));
  }
}

void StageGroupBlockUnit::UpdateGoalBlockAnim(float value) {
  // An empty cache is filled here in case a value arrives before OnEnable; with no groups the goal
  // block stays where it is.
  if (cachedCompletedStages.empty()) CacheClearedStates();
  if (cachedCompletedStages.empty()) return;
  // Halves go to the even neighbour.
  const int last = static_cast<int>(cachedCompletedStages.size()) - 1;
  // 0.5 gives page 0 and 1.5 gives page 2; the clamp keeps the index valid when scrolled past
  // either end.
  const int page = std::clamp(static_cast<int>(std::nearbyint(value)), 0, last);
  float y = -1.0f;
  if (cachedCompletedStages[static_cast<size_t>(page)]) {
    const float f = std::fmod(value, 1.0f);
    // Height is 1 within a tenth of a page of a whole number and -1 half way between pages; a
    // fraction of 0.25 gives 0.625 * 2 - 1 = 0.25.
    y = std::min(std::abs(f - 0.5f) * 2.5f, 1.0f) * 2.0f - 1.0f;
  }
  glm::vec3 p = goalBlock->Position();
  p.y = y;
  goalBlock->SetPosition(p);
}

}  // namespace tw

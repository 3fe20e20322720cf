#pragma once

#include <memory>
#include <vector>

#include "engine/reactive/subscription.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class IGroupBlockAnimator;
class StageDataHolder;
class Transform;

// The 3-D block unit behind the group picker: it turns a quarter turn per page with the
// scroll, shows the special blocks of the group whose page is near, and raises its goal
// block on the page of a fully cleared group.
class StageGroupBlockUnit : public Component {
 public:
  StageGroupBlockUnit(std::shared_ptr<StageDataHolder> stageDataHolder, Transform* rotationBase,
                      Transform* goalBlock);

  void UpdateUnit(float value);
  void RotateUnit(float value);
  void UpdateUnitAnims(float value);
  void CacheClearedStates();
  void UpdateGoalBlockAnim(float value);
  const std::vector<bool>& CompletedStages() const { return cachedCompletedStages; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  const std::vector<IGroupBlockAnimator*>& Animators();

  std::shared_ptr<StageDataHolder> stageDataHolder;
  Transform* rotationBase;
  Transform* goalBlock;
  std::vector<IGroupBlockAnimator*> animators;
  bool animatorsFound = false;
  std::vector<bool> cachedCompletedStages;
};

}  // namespace tw

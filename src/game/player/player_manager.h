#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"

namespace tw {

class PlayerBlockController;
class PlayerGenerator;
class SceneObject;
struct StageData;

// Places the player cube for each stage, hides it while a stage loads, and plays the clear
// animation of the whole body. Expects a PlayerGenerator on its own object.
class PlayerManager : public Component {
 public:
  static constexpr const char* CENTER_PARENT_NAME = "TmpPlayerCenterParent";

  // The cube at the stage's spawn cell, reset for the stage; nothing without a generator.
  PlayerBlockController* CreatePlayer(const StageData& stageData);
  // Spins, lifts and squashes the body about its centre, then drops it into the goal and
  // hides it (0.82 s).
  void OnClear();

  // The generator stored when the manager was made (process-wide).
  static PlayerGenerator* Generator();
  // The centre object of the clear animation, once made.
  SceneObject* CenterParent() const { return cachedTmpParent.Get(); }
  const TweenHandle& ClearSequence() const { return clearSequence; }

 protected:
  void Awake() override;

 private:
  Transform& CachedTmpParent();

  Ref<SceneObject> cachedTmpParent;
  TweenHandle clearSequence;
};

}  // namespace tw

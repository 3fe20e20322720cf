#pragma once

#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace tw {

class CanvasGroup;

// On the line near the controls that tells a player who has lost the stage what to do:
// it fades in with the game-over sound and out as soon as play resumes (an undo) or the
// stage is left or reloaded (a retry). The words come from the object's text localizer.
class GameOverMessageView : public Component {
 public:
  static constexpr double FADEIN_DURATION = 0.4;
  static constexpr double FADEOUT_DURATION = 0.2;

  bool IsShown() const { return shown; }

 protected:
  void Awake() override;

 private:
  void FadeTo(float alpha, double duration);

  CanvasGroup* group = nullptr;
  TweenHandle tweener;
  bool shown = false;
};

}  // namespace tw

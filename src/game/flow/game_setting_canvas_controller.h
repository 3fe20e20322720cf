#pragma once

#include <functional>

#include "engine/reactive/subscription.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"

namespace tw {

class ButtonFiller;
class CanvasGroup;
class UiImage;

// The in-game settings panel: retry, back to stage select, close, over a dimmed game that
// keeps running. It shows itself when enabled and destroys itself once hidden. Escape
// closes it.
class GameSettingCanvasController : public Component {
 public:
  static constexpr double BACK_FADE_DURATION = 0.1;
  static constexpr double CONTENT_FADE_DURATION = 0.16;
  static constexpr double HIDE_DURATION = 0.16;
  // From the tap on "back to select" to the scene change.
  static constexpr double ALLOW_CHANGE_SCENE_DELAY = 0.6;
  static constexpr const char* VIEW_NAME = "settings";

  struct Parts {
    UiImage* colorBack = nullptr;
    CanvasGroup* contentGroup = nullptr;
    ButtonFiller* retryButton = nullptr;
    ButtonFiller* backToSelectButton = nullptr;
    ButtonFiller* closeButton = nullptr;
  };
  explicit GameSettingCanvasController(Parts parts);

  void Show();
  // Hides, then runs `onComplete` and destroys the panel. Ignored while already hiding, so
  // a second request cannot run a completion twice.
  void Hide(std::function<void()> onComplete = {});
  void Retry();
  void BackToSelect();
  void Close();

  const TweenHandle& Sequence() const { return sequence; }
  bool IsHiding() const { return hiding; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  Parts parts;
  TweenHandle sequence;
  bool hiding = false;
};

}  // namespace tw

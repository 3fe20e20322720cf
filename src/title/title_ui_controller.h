#pragma once

#include <functional>
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"

namespace tw {

class Button;
class CanvasGroup;
class EventSystem;
class Material;
class Text;
class TitleMenuCanvasController;
class Transform;
class UiImage;

// The title screen's UI: the logo fades in, then "tap to start" pulses; a start pre-loads
// stage select on its group picker and hands over once the title has faded out. Enter or
// Space start as a tap does (or press the button the keyboard focus was moved to), M opens
// the menu, Escape goes back in an open menu.
class TitleUIController : public Component {
 public:
  static constexpr double TAP_TO_START_INTERVAL = 1.4;
  static constexpr double SHOW_DELAY = 0.6;
  // The title's name in the trace's view lines, from ready until it leaves.
  static constexpr const char* VIEW_NAME = "title";

  using MenuTemplate = std::function<TitleMenuCanvasController&(Transform& parent)>;

  // What the scene sets.
  struct Parts {
    CanvasGroup* canvasGroup = nullptr;
    // The logo's picture and name, faded as one.
    CanvasGroup* logo = nullptr;
    UiImage* menuButtonImage = nullptr;
    Button* playButton = nullptr;
    Button* menuButton = nullptr;
    Text* tapToStart = nullptr;
    MenuTemplate titleMenuCanvasPrefab;
    // Where the menu is made.
    Transform* menuParent = nullptr;
    std::shared_ptr<Material> effectMaterial;
    // Whose keyboard focus decides what Enter presses once the player has moved it.
    EventSystem* eventSystem = nullptr;
  };
  explicit TitleUIController(Parts parts);

  // The start (button, Enter, Space, a gamepad's A): taken once, and only when ready.
  void Play();
  // Replaces an open menu with a new one.
  void OpenMenu();

  bool CanPlay() const { return canPlay; }
  TitleMenuCanvasController* MenuInstance() const { return titleMenuCanvasInstance.Get(); }
  const TweenHandle& Sequence() const { return sequence; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool FocusElsewhere() const;
  void Initialize();
  void Show();
  void SetEffectAlpha(float alpha);
  float EffectAlpha() const;
  TweenHandle FadeEffect(float end, double duration);

  Parts parts;
  Ref<EventSystem> eventSystem;
  bool canPlay = false;
  Ref<TitleMenuCanvasController> titleMenuCanvasInstance;
  TweenHandle sequence;
  TweenHandle pulse;
};

}  // namespace tw

#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"

namespace tw {

class Sprite;
class Transform;
class UiImage;

// A tutorial card: a dimming backdrop with a picture over it. It appears a moment after the
// stage starts loading and can be closed once it is fully shown.
class TutorialController : public Component {
 public:
  static constexpr double FADEIN_DURATION = 0.6;
  static constexpr double FADEOUT_DURATION = 0.14;
  static constexpr double SHOW_DELAY = 1.0;
  static constexpr double BACK_FADEIN_DURATION = 0.4;
  static constexpr double IMAGE_FADEIN_DURATION = 0.2;
  // The picture's size on the 1080x1920 reference canvas.
  static constexpr float IMAGE_WIDTH = 900.0f;
  static constexpr float IMAGE_HEIGHT = 1200.0f;
  // Its name in the trace's view lines.
  static constexpr const char* VIEW_NAME = "tutorial";

  TutorialController(UiImage* backImage, UiImage* tutorialImage);

  // The card template: a full-screen backdrop that closes the card when tapped, with the
  // picture in the middle. Made under `parent` (the canvas, or a rect filling it).
  static TutorialController& Create(Transform& parent);

  void Show(std::shared_ptr<Sprite> sprite);
  // Ignored until the card is fully shown; then fades out and removes the card.
  void OnClose();
  bool CanClose() const { return canClose; }
  UiImage* BackImage() const { return backImage.Get(); }
  UiImage* TutorialImage() const { return tutorialImage.Get(); }

 protected:
  void Awake() override;

 private:
  Ref<UiImage> backImage;
  Ref<UiImage> tutorialImage;
  bool canClose = false;
  TweenHandle sequence;
};

}  // namespace tw

#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "common/services/localization/text_localizer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"

namespace tw {

class Sprite;
class Text;
class Transform;
class UiImage;

// A tutorial card: a dimming backdrop with a picture over it, and the card's title and
// caption over the picture in the current language. It appears a moment after the
// stage starts loading and can be closed once it is fully shown: by a tap, Enter, Space,
// Escape or a game controller's A.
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
  // Where the words sit on the picture: upper left corner from the picture's upper left,
  // and size. The picture leaves these bands plain.
  static constexpr glm::vec2 TITLE_MIN{40.0f, 20.0f};
  static constexpr glm::vec2 TITLE_SIZE{800.0f, 130.0f};
  static constexpr glm::vec2 CAPTION_MIN{60.0f, 800.0f};
  static constexpr glm::vec2 CAPTION_SIZE{760.0f, 330.0f};
  // Its name in the trace's view lines.
  static constexpr const char* VIEW_NAME = "tutorial";

  TutorialController(UiImage* backImage, UiImage* tutorialImage, Text* titleText = nullptr,
                     Text* captionText = nullptr);

  // The card template: a full-screen backdrop that closes the card when tapped, with the
  // picture in the middle. Made under `parent` (the canvas, or a rect filling it).
  static TutorialController& Create(Transform& parent);

  // The words, each following the language while the card is up.
  void SetWords(std::vector<LocalizedTextData> title, std::vector<LocalizedTextData> caption);
  // Without a picture (a missing file) the words show on a plain card.
  void Show(std::shared_ptr<Sprite> sprite);
  // Ignored until the card is fully shown; then fades out and removes the card.
  void OnClose();
  bool CanClose() const { return canClose; }
  UiImage* BackImage() const { return backImage.Get(); }
  UiImage* TutorialImage() const { return tutorialImage.Get(); }
  Text* TitleText() const { return titleText.Get(); }
  Text* CaptionText() const { return captionText.Get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  Ref<UiImage> backImage;
  Ref<UiImage> tutorialImage;
  Ref<Text> titleText;
  Ref<Text> captionText;
  bool canClose = false;
  TweenHandle sequence;
};

}  // namespace tw

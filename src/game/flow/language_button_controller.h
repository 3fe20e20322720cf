#pragma once

#include <vector>

#include "common/services/localization/image_localizer.h"
#include "common/services/localization/localize_manager.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class Button;
class UiImage;

// The settings panel's language button: each press switches to the next language
// (Ja -> En -> Ja), and every localised text and picture follows at once. Its own picture
// shows the current language.
class LanguageButtonController : public Component {
 public:
  LanguageButtonController(std::vector<LocalizedImageData> dataList, Button* button,
                           UiImage* image);

  // The language after `language` in declaration order, wrapping to the first.
  static LocalizeManager::Language Next(LocalizeManager::Language language);

 protected:
  void Awake() override;

 private:
  void ShowPicture(LocalizeManager::Language language);

  std::vector<LocalizedImageData> dataList;
  Ref<Button> button;
  Ref<UiImage> image;
};

}  // namespace tw

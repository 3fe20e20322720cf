/*
 * Subscribes to the current language and, on each delivery, looks up the matching entry and hands
 * its sprite name to the target.
 */
#include "common/services/localization/image_localizer.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/ui_image.h"

namespace tw {

// Looked up on each call, so a target set later takes effect at the next localisation.
ISpriteTarget* ImageLocalizer::Target() const {
  return explicitTarget ? explicitTarget : GetComponent<ISpriteTarget>();
}

void ImageLocalizer::LocalizeImage(LocalizeManager::Language language) {
  auto entry = std::find_if(dataList.begin(), dataList.end(),
                            [&](const LocalizedImageData& d) { return d.language == language; });
  if (entry == dataList.end()) return;
  if (ISpriteTarget* target = Target()) {
    target->SetSprite(entry->sprite);
  } else if (UiImage* image = GetComponent<UiImage>()) {
    image->SetSprite(entry->sprite);
  }
}

void ImageLocalizer::Start() {
  // Subscribe delivers the current language at once, which sets the first picture.
  LocalizeManager::CurrentLanguage()
      .Subscribe([this](const LocalizeManager::Language& language) { LocalizeImage(language); })
      .AddTo(*this);
}

}  // namespace tw

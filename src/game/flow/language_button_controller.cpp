/*
 * Steps to the next language on a press and shows the picture of the current one. The press only
 * sets the language; the subscription made in Awake then swaps the sprite, so a change made
 * elsewhere updates the picture too.
 */
#include "game/flow/language_button_controller.h"

#include "common/kit/button_extensions.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_image.h"

namespace tw {

namespace {
// Relies on En being the last language and on values that run from 0 without gaps.
constexpr int LANGUAGE_COUNT = static_cast<int>(LocalizeManager::Language::En) + 1;
}

LanguageButtonController::LanguageButtonController(std::vector<LocalizedImageData> dataList,
                                                   Button* button, UiImage* image)
    : dataList(std::move(dataList)), button(button), image(image) {}

LocalizeManager::Language LanguageButtonController::Next(LocalizeManager::Language language) {
  return static_cast<LocalizeManager::Language>((static_cast<int>(language) + 1) % LANGUAGE_COUNT);
}

void LanguageButtonController::Awake() {
  // Delivers the current language at once, then every change.
  LocalizeManager::CurrentLanguage()
      .Subscribe([this](const LocalizeManager::Language& language) { ShowPicture(language); })
      .AddTo(*this);
  ButtonExtensions::OnClickForce(button.Get(), [] {
    LocalizeManager::SetLanguage(Next(LocalizeManager::CurrentLanguage().Value()));
  });
}

void LanguageButtonController::ShowPicture(LocalizeManager::Language language) {
  UiImage* target = image.Get();
  if (!target) return;
  for (const LocalizedImageData& data : dataList) {
    // The first entry for the language decides; with no entry, or no sprite found for it, the old
    // picture stays.
    if (data.language != language) continue;
    if (auto sprite = SpriteRegistry::I().Find(data.sprite)) target->SetSprite(sprite);
    return;
  }
}

}  // namespace tw

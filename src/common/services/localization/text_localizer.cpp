/*
 * Picks the entry for the current language and writes it to the object's text. Updates come from
 * two sides: the subscription made in Start, and Show, which swaps the entries and applies them
 * directly.
 */
#include "common/services/localization/text_localizer.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"

namespace tw {

ITextTarget* TextLocalizer::Target() const {
  return explicitTarget ? explicitTarget : GetComponent<ITextTarget>();
}

void TextLocalizer::LocalizeText(LocalizeManager::Language language) {
  auto entry = std::find_if(dataList.begin(), dataList.end(),
                            [&](const LocalizedTextData& d) { return d.language == language; });
  // An empty dataList ends here too, leaving the shown text alone.
  if (entry == dataList.end()) return;
  if (ITextTarget* target = Target()) {
    target->SetText(entry->text);
  } else if (Text* text = GetComponent<Text>()) {
    text->SetText(entry->text);
  }
}

TextLocalizer& TextLocalizer::Show(SceneObject& object, std::vector<LocalizedTextData> entries) {
  TextLocalizer* localizer = object.GetComponent<TextLocalizer>();
  // Reusing the existing localizer keeps a single one per object, so two do not write to the same
  // text.
  if (!localizer) localizer = &object.AddComponent<TextLocalizer>();
  localizer->dataList = std::move(entries);
  // The language property has not changed, so its subscription would not bring the new entries to
  // the screen.
  localizer->LocalizeText(LocalizeManager::CurrentLanguage().Value());
  return *localizer;
}

void TextLocalizer::Start() {
  // Subscribe delivers the current value first: that is the initial localisation.
  LocalizeManager::CurrentLanguage()
      .Subscribe([this](const LocalizeManager::Language& language) { LocalizeText(language); })
      .AddTo(*this);
}

}  // namespace tw

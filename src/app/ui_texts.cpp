/*
 * Looks up interface texts in the loaded content and attaches them to text objects; with no
 * content, Localize still adds its localizer, with an empty list.
 */
#include "app/ui_texts.h"

#include "app/game_content.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"

namespace tw {

std::vector<LocalizedTextData> UiTexts::Get(std::string_view id) {
  const std::shared_ptr<const GameContent>& content = GameContent::Current();
  if (!content) {
    Log::Error("テキストデータがありません: " + std::string(id));
    return {};
  }
  return content->texts.Get(id);
}

TextLocalizer& UiTexts::Localize(Text& text, std::string_view id) {
  return TextLocalizer::Show(text.Object(), Get(id));
}

}  // namespace tw

#pragma once

#include <string_view>
#include <vector>

#include "common/services/localization/text_localizer.h"

namespace tw {

class Text;

// The interface texts of the loaded content (content/texts/ui_texts.json), by id.
namespace UiTexts {

// The entries of `id`; empty (and logged) when the content has no such text.
std::vector<LocalizedTextData> Get(std::string_view id);
// Puts a TextLocalizer with the entries of `id` on the text's object, so the text follows
// the language; the text shows the current language's entry at once.
TextLocalizer& Localize(Text& text, std::string_view id);

}  // namespace UiTexts
}  // namespace tw

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "common/kit/screens/credit_data.h"

namespace tw {

class ButtonFiller;
class CreditView;
class CreditViewElement;
class ExternalSiteConfirmDialog;
class ExternalSiteUrlButton;
class RoundedGauge;
class ToggleController;
class RectTransform;
class Text;
class Transform;
class UiImage;

// Templates of the kit's widgets and small screens in the game's look, for the screens and
// the kit gallery. Texts are ids of content/texts/ui_texts.json and follow the language.
namespace KitTemplates {

inline constexpr glm::vec4 INK{0.23f, 0.30f, 0.41f, 1.0f};
inline constexpr glm::vec4 PLATE{1.0f, 1.0f, 1.0f, 0.92f};
inline constexpr glm::vec4 TRACK{0.80f, 0.83f, 0.88f, 1.0f};
inline constexpr glm::vec4 ACCENT{0.36f, 0.66f, 0.55f, 1.0f};

// A child object with a rect of `size` at its parent's centre.
RectTransform& Rect(const std::string& name, Transform& parent, glm::vec2 size);
// A rounded plate on the rect's object; `raycast` makes it take pointers.
UiImage& Plate(RectTransform& rect, glm::vec4 color, float cornerRadius, bool raycast);
// A text filling its parent that shows the text `textId` in the current language.
Text& Label(Transform& parent, std::string_view textId, float fontSize, glm::vec4 color);

// An on/off switch bound to the bool preference `key`, 300 x 110.
ToggleController& Toggle(Transform& parent, std::string key);
// A button that fills from the left before it acts, with the positive click sound.
ButtonFiller& FillButton(Transform& parent, std::string_view textId,
                         glm::vec2 size = glm::vec2(460.0f, 130.0f));
// A rounded progress bar whose filled part slides in from the left.
RoundedGauge& Gauge(Transform& parent, glm::vec2 size = glm::vec2(600.0f, 44.0f));

// One credits entry `width` wide; it takes the height of its text once set.
CreditViewElement& CreditElement(Transform& parent, float width);
// The credits list: the entries stacked from the top of `parent`, `width` wide.
CreditView& Credits(Transform& parent, std::vector<CreditData> credits, float width);
// The shipped credits (content/credits/credits.json); empty, and logged, when unreadable.
std::vector<CreditData> ShippedCredits();

// The confirmation before leaving for a web page, over a dimmed screen; starts closed.
ExternalSiteConfirmDialog& ConfirmDialog(Transform& parent);
// A link button labelled with `textId` that asks `dialog` before opening `url`.
ExternalSiteUrlButton& UrlButton(Transform& parent, ExternalSiteConfirmDialog& dialog,
                                 std::string url, std::string_view textId,
                                 glm::vec2 size = glm::vec2(560.0f, 120.0f));

}  // namespace KitTemplates
}  // namespace tw

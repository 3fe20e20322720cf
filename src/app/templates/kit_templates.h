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
class Transform;

// Templates of the kit's widgets and small screens in the game's look, for the screens and
// the kit gallery. Texts are ids of content/texts/ui_texts.json and follow the language.
namespace KitTemplates {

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

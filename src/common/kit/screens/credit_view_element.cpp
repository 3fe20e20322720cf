/*
 * Formats one credit as rich text and sets it on the Text component, or does nothing when there is
 * none.
 */
#include "common/kit/screens/credit_view_element.h"

#include <fmt/format.h>

#include "common/kit/screens/credit_data.h"
#include "engine/ui/text.h"

namespace tw {

CreditViewElement::CreditViewElement(Text* creditText, int titleFontSize)
    : creditText(creditText), titleFontSize(titleFontSize) {}

std::string CreditViewElement::CreditText(const CreditData& data, int titleFontSize) {
  // Size 40, title Foo and licence Bar give Foo in bold at size 40, then Bar on the next line.
  return fmt::format(fmt::runtime(CREDIT_TEXT_TEMPLATE), titleFontSize, data.title, data.license);
}

void CreditViewElement::Set(const CreditData& data) {
  if (Text* text = creditText.Get()) text->SetText(CreditText(data, titleFontSize));
}

}  // namespace tw

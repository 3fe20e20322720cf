#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class Text;
struct CreditData;

// One entry of the credits: the title in bold at its own size, the licence text below.
class CreditViewElement : public Component {
 public:
  static constexpr int DEFAULT_TITLE_FONT_SIZE = 40;
  static constexpr const char* CREDIT_TEXT_TEMPLATE = "<b><size={0}>{1}</size></b>\n{2}";

  explicit CreditViewElement(Text* creditText, int titleFontSize = DEFAULT_TITLE_FONT_SIZE);

  void Set(const CreditData& data);
  static std::string CreditText(const CreditData& data, int titleFontSize);

  Text* CreditTextTarget() const { return creditText.Get(); }

 private:
  Ref<Text> creditText;
  int titleFontSize;
};

}  // namespace tw

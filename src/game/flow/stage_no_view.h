#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/services/localization/text_localizer.h"
#include "engine/scene/component.h"

namespace tw {

class Text;
struct IdSet;

// The header's stage number, set when a stage loads. The label goes through a
// TextLocalizer on its object, so it follows the language.
class StageNoView : public Component {
 public:
  static constexpr const char* STAGE_NO_TEXT_TEMPLATE = "Stage {0}";

  // The label's template per language ("{0}" is the stage); none: STAGE_NO_TEXT_TEMPLATE.
  explicit StageNoView(std::vector<LocalizedTextData> templates = {});

  static std::string StageNoText(const IdSet& idSet);
  // A template that does not format (a broken texts file) gives the default label.
  static std::string StageNoText(std::string_view textTemplate, const IdSet& idSet);

 protected:
  void Awake() override;

 private:
  void OnLoad(const IdSet& idSet);

  std::vector<LocalizedTextData> templates;
  Text* stageNoText = nullptr;
  TextLocalizer* localizer = nullptr;
};

}  // namespace tw

#pragma once

#include <string>

#include "engine/scene/component.h"

namespace tw {

class Text;
struct IdSet;

// The header's stage number, set when a stage loads.
class StageNoView : public Component {
 public:
  static constexpr const char* STAGE_NO_TEXT_TEMPLATE = "Stage {0}";

  static std::string StageNoText(const IdSet& idSet);

 protected:
  void Awake() override;

 private:
  Text* stageNoText = nullptr;
};

}  // namespace tw

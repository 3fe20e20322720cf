#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class BgGradationController;
class StageColorDataHolder;

// The title's background: group 4's first colour set, blended in, whatever the player has
// reached.
class TitleBackgroundColorController : public Component {
 public:
  static constexpr int TITLE_COLOR_GROUP = 4;

  TitleBackgroundColorController(std::shared_ptr<const StageColorDataHolder> holder,
                                 BgGradationController* bgGradationController);

 protected:
  void Start() override;

 private:
  std::shared_ptr<const StageColorDataHolder> holder;
  Ref<BgGradationController> bgGradationController;
};

}  // namespace tw

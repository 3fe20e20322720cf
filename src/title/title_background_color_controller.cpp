/*
 * Sets the title's background gradient once, in Start, from the default colours of one fixed
 * group. It needs both the colour data and the gradation controller; if either is missing, or the
 * group has no colours, it logs an error and leaves the gradient untouched.
 */
#include "title/title_background_color_controller.h"

#include <fmt/format.h>

#include "common/kit/bg_gradation_controller.h"
#include "engine/core/log.h"
#include "game/stage_data/stage_color_data_holder.h"

namespace tw {

TitleBackgroundColorController::TitleBackgroundColorController(
    std::shared_ptr<const StageColorDataHolder> holder,
    BgGradationController* bgGradationController)
    : holder(std::move(holder)), bgGradationController(bgGradationController) {}

void TitleBackgroundColorController::Start() {
  BgGradationController* gradation = bgGradationController.Get();
  if (!holder || !gradation) {
    Log::Error("stageColorDataHolderがありません");
    return;
  }
  auto data = holder->GetDefaultColorData(TITLE_COLOR_GROUP);
  if (!data) {
    Log::Error(fmt::format("Groupが見つかりません: {}", TITLE_COLOR_GROUP));
    return;
  }
  gradation->SetGradation(data->BgBottomColor, data->BgTopColor, true);
}

}  // namespace tw

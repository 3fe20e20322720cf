/*
 * On each stage initialize event, hands the stage's bottom and top background colours to the
 * gradient controller on the same object. The controller is looked up at the event, not in Awake,
 * so the order of adding the two components does not matter.
 */
#include "game/flow/stage_bg_gradation.h"

#include "common/kit/bg_gradation_controller.h"
#include "engine/scene/scene_object.h"
#include "game/stage_data/stage_color_data.h"
#include "game/stage_data/stage_data.h"
#include "game/state/game_state_handler.h"

namespace tw {

void StageBgGradation::Awake() {
  GameStateHandler::OnInitializeEvent()
      .Subscribe([this](const StageData& stageData) {
        BgGradationController* gradation = Object().GetComponent<BgGradationController>();
        if (gradation && stageData.ColorData) {
          gradation->SetGradation(stageData.ColorData->BgBottomColor,
                                  stageData.ColorData->BgTopColor, true);
        }
      })
      .AddTo(*this);
}

}  // namespace tw

#include "game/flow/stage_no_view.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "game/stage_data/id_set.h"
#include "game/state/game_state_handler.h"

namespace tw {

std::string StageNoView::StageNoText(const IdSet& idSet) {
  return fmt::format(fmt::runtime(STAGE_NO_TEXT_TEMPLATE), idSet.ToString());
}

void StageNoView::Awake() {
  stageNoText = GetComponent<Text>();
  if (!stageNoText) {
    Log::Error("Textが見つかりません: " + Object().Name());
    return;
  }
  GameStateHandler::OnLoadEvent()
      .Subscribe([this](const IdSet& idSet) { stageNoText->SetText(StageNoText(idSet)); })
      .AddTo(*this);
}

}  // namespace tw

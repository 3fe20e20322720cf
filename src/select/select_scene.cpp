/*
 * Starts the stage-select scene from its argument. The argument is stored per scene and in one
 * static slot shared by all instances, then logged, then handed to the canvas. The review check
 * runs last and needs no canvas.
 */
#include "select/select_scene.h"

#include <fmt/format.h>

#include "common/kit/store_review_recommender.h"
#include "engine/core/log.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "select/stage_select_canvas.h"

namespace tw {

namespace {
std::optional<SelectScene::Argument>& Last() {
  // Built on first use and kept for the whole run, so it outlives the scene that wrote it.
  static std::optional<SelectScene::Argument> last;
  return last;
}
}  // namespace

const std::optional<SelectScene::Argument>& SelectScene::LastArgument() {
  return Last();
}

SelectScene::SelectScene(StageSelectCanvas* selectCanvas) : selectCanvas(selectCanvas) {}

void SelectScene::CheckStoreReview() {
  // Runs at every scene start, so from the third clear in group 2 on the request is repeated each
  // time.
  if (ClearedStageIdList::Count(REVIEW_GROUP_ID) >= REVIEW_CLEARED_COUNT) {
    StoreReviewRecommender::RequestReviewIfNotDone();
  }
}

void SelectScene::OnStartScene(const Argument& argument) {
  startedWith = argument;
  Last() = argument;
  std::string unlocks;
  for (const IdSet& id : argument.UnlockIdSets) {
    unlocks += unlocks.empty() ? id.ToString() : ", " + id.ToString();
  }
  Log::Info(fmt::format("Select: {} view, target {}, unlocked [{}]",
                        argument.IsGroupView ? "group" : "stage map",
                        argument.TargetIdSet ? argument.TargetIdSet->ToString() : "none", unlocks));
  if (StageSelectCanvas* canvas = selectCanvas.Get()) {
    // Initialize comes before Show; without a canvas both are skipped.
    canvas->Initialize();
    canvas->Show(argument);
  }
  CheckStoreReview();
}

}  // namespace tw

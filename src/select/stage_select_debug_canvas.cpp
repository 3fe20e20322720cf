/*
 * Turns the panel's buttons into edits of ClearedStageIdList, each followed by a reload of the
 * select scene so that the screen is rebuilt from the new record. Unlocking everything is the same
 * path as unlocking up to a stage, with a limit above the rest.
 */
#include "select/stage_select_debug_canvas.h"

#include "common/kit/button_extensions.h"
#include "common/kit/view_events.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_input.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "game/stage_data/stage_data_holder.h"
#include "select/select_scene.h"

namespace tw {

StageSelectDebugCanvas::StageSelectDebugCanvas(Parts parts) : parts(std::move(parts)) {}

void StageSelectDebugCanvas::Awake() {
  ButtonExtensions::OnClick(parts.lockAllButton, [this] { LockAll(); });
  ButtonExtensions::OnClick(parts.unlockAllButton, [this] { UnlockAll(); });
  ButtonExtensions::OnClick(parts.unlockUntilButton, [this] {
    UnlockUntil(ParseIdSet(parts.inputField ? parts.inputField->GetText() : ""));
  });
  ButtonExtensions::OnClick(parts.closeButton, [this] { Object().SetActive(false); });
}

void StageSelectDebugCanvas::OnEnable() {
  ViewEvents::Shown(VIEW_NAME);
}

void StageSelectDebugCanvas::OnDisable() {
  ViewEvents::Hidden(VIEW_NAME);
}

std::optional<IdSet> StageSelectDebugCanvas::ParseIdSet(std::string_view text) {
  constexpr std::string_view SPACE = " \t\r\n\f\v";
  const size_t first = text.find_first_not_of(SPACE);
  // Empty or blank text gives no identifier, and UnlockUntil then returns without a reload.
  if (first == std::string_view::npos) return std::nullopt;
  const size_t last = text.find_last_not_of(SPACE);
  // For "  ab " first is 2 and last is 3, so substr(2, 2) passes on "ab".
  return IdSet::ToIdSet(text.substr(first, last - first + 1));
}

void StageSelectDebugCanvas::LockAll() {
  ClearedStageIdList::Clear();
  ReloadScene();
}

void StageSelectDebugCanvas::UnlockAll() {
  UnlockUntil(UNLOCK_ALL_ID_SET);
}

void StageSelectDebugCanvas::UnlockUntil(std::optional<IdSet> untilIdSet) {
  if (!untilIdSet) return;
  if (parts.stageDataHolder) {
    // Each add is stored at once, so the record survives whatever the reload meets.
    for (const IdSet& id : parts.stageDataHolder->GetAllIdSets()) {
      // Compares packed numbers, the limit itself included. Stages past it are skipped, not
      // removed, so earlier clears beyond the limit stay.
      if (id.ToInt() > untilIdSet->ToInt()) continue;
      if (!ClearedStageIdList::Contains(id)) ClearedStageIdList::Add(id);
    }
  }
  ReloadScene();
}

void StageSelectDebugCanvas::ReloadScene() {
  SelectScene::ChangeScene(SelectScene::Argument{});
}

}  // namespace tw

/*
 * Turns a stage group and the recorded progress into buttons and the links between them. The
 * buttons come first: the map they return is where the link pass finds both ends of a link and
 * reads their positions. Progress is looked up during the call, so each showing has the state of
 * that moment.
 */
#include "select/stage_select_view_unit_creator.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "game/stage_data/best_move_count_record.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "game/stage_data/stage_data_group.h"
#include "select/stage_item_view_pos_logic.h"
#include "select/stage_select_item_view.h"
#include "select/stage_select_link_view.h"
#include "select/stage_select_view_factory.h"

namespace tw {

namespace {

bool Contains(const std::vector<IdSet>& list, IdSet id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

StageSelectViewUnitCreator::ItemViewMap StageSelectViewUnitCreator::CreateStageSelectItemViews(
    const StageDataGroup& stageDataGroup, const std::vector<IdSet>& unlockAnimIdSets,
    StageSelectViewFactory& factory, float scrollContentWidth,
    const std::function<void(IdSet)>& onSelectButtonAction) {
  ItemViewMap views;
  for (const StageData& stage : stageDataGroup.StageDataList()) {
    const IdSet id = stage.idSet;
    const StageData* before = stageDataGroup.BeforeStageData(id);
    StageSelectItemView::Argument arg;
    arg.StageData = &stage;
    // A stage with nothing before it is open from the start; another opens once the one before it
    // is cleared. If B follows A and only A is cleared, B is unlocked and highlighted, and A is
    // not highlighted.
    arg.IsUnlocked = !before || ClearedStageIdList::Contains(before->idSet);
    arg.IsCleared = ClearedStageIdList::Contains(id);
    arg.IsUnlockAnim = Contains(unlockAnimIdSets, id);
    // Only the stage whose id is first in the list gets the sound, so several unlocking together
    // do not each play it. If that id is not in this group, no button does.
    arg.IsUnlockAnimWithSE = !unlockAnimIdSets.empty() && unlockAnimIdSets.front() == id;
    arg.IsHighlight = arg.IsUnlocked && !arg.IsCleared;
    if (arg.IsCleared) arg.BestMoveCount = BestMoveCountRecord::Get(id);
    // An empty count stops the test here, before it is dereferenced; no record is read for a stage
    // that is not cleared.
    arg.IsAtPar = arg.BestMoveCount && IsAtPar(*arg.BestMoveCount, ParOf(stage));
    arg.OnClick = onSelectButtonAction;
    arg.Pos = StageItemViewPosLogic::GetItemViewPos(id, stageDataGroup.StageDataList(),
                                                    scrollContentWidth);
    StageSelectItemView& view = factory.CreateItemView();
    view.Init(std::move(arg));
    // A bare pointer to a view the factory recycles: after ClearAll it may come to show another
    // stage, so the map is good for one showing only.
    views[id] = &view;
  }
  return views;
}

void StageSelectViewUnitCreator::CreateStageSelectLinkViews(
    const ItemViewMap& itemViews, const StageDataGroup& stageDataGroup,
    const std::vector<IdSet>& unlockAnimIdSets, StageSelectViewFactory& factory) {
  for (const StageData& stage : stageDataGroup.StageDataList()) {
    const StageData* before = stageDataGroup.BeforeStageData(stage.idSet);
    if (!before) continue;
    const auto from = itemViews.find(before->idSet);
    const auto to = itemViews.find(stage.idSet);
    if (from == itemViews.end() || to == itemViews.end()) continue;
    StageSelectLinkView::Argument arg;
    arg.IsUnlocked = ClearedStageIdList::Contains(before->idSet);
    arg.IsUnlockAnim = Contains(unlockAnimIdSets, stage.idSet);
    // The link's ends are the buttons' anchored positions as they stand now, so the buttons must
    // be in place before this runs.
    arg.FromPos = from->second->ViewRect()->anchoredPosition;
    arg.ToPos = to->second->ViewRect()->anchoredPosition;
    factory.CreateLinkView().Init(arg);
  }
}

}  // namespace tw

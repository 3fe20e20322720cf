/*
 * Fills one group page with its number and clearing progress, and passes presses on its button to
 * the action given to Initialize.
 */
#include "select/stage_group_item_view.h"

#include <fmt/format.h>

#include "common/kit/button_extensions.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "game/stage_data/stage_data_group.h"

namespace tw {

void StageGroupItemView::Awake() {
  ButtonExtensions::OnClick(parts.button, [this] {
    // The action is looked up at press time, so Initialize may come before or after Awake and may
    // replace it.
    if (onClickAction) onClickAction();
  });
}

void StageGroupItemView::Initialize(const StageDataGroup& group, std::function<void()> onClick) {
  onClickAction = std::move(onClick);
  parts.groupIdText->SetText(fmt::format("{}", group.Id()));
  const int cleared = ClearedStageIdList::Count(group.Id());
  const int total = static_cast<int>(group.StageDataList().size());
  // Divided as floats, since integers would give 0 until the group is complete; 3 of 12 fills
  // 0.25.
  parts.gauge->SetFillAmount(static_cast<float>(cleared) / static_cast<float>(total));
  parts.clearedRateText->SetText(fmt::format("{0} / {1}", cleared, total));
}

float StageGroupItemView::GaugeValue() const {
  return parts.gauge->FillAmount();
}

}  // namespace tw

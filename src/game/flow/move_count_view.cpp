/*
 * Writes the move count and the par into the object's localizer when either has changed. A stage
 * being initialized supplies the par and the undo history signals a new count; both lead to
 * Refresh, which compares them with the values last written.
 */
#include "game/flow/move_count_view.h"

#include "common/services/localization/localized_format.h"
#include "engine/core/require.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "game/stage_data/best_move_count_record.h"
#include "game/state/game_state_handler.h"
#include "game/state/move_count.h"
#include "game/state/undo_manager.h"

namespace tw {

namespace {

std::vector<LocalizedTextData> OrDefault(std::vector<LocalizedTextData> templates,
                                         const char* fallback) {
  // An empty list becomes the same fallback text for both languages, so the localizer has an entry
  // for either.
  if (templates.empty()) {
    templates = {{LocalizeManager::Language::Ja, fallback},
                 {LocalizeManager::Language::En, fallback}};
  }
  return templates;
}

}  // namespace

MoveCountView::MoveCountView(std::vector<LocalizedTextData> templates,
                             std::vector<LocalizedTextData> noParTemplates)
    : templates(OrDefault(std::move(templates), MOVE_COUNT_TEXT_TEMPLATE)),
      noParTemplates(OrDefault(std::move(noParTemplates), MOVE_COUNT_NO_PAR_TEXT_TEMPLATE)) {}

void MoveCountView::Awake() {
  if (!Require(GetComponent<Text>(), "Textが見つかりません: ", Object().Name())) return;
  // Must be set before the subscriptions below, because Refresh uses it unchecked; without a Text,
  // Awake returns before subscribing.
  localizer = GetComponent<TextLocalizer>();
  if (!localizer) localizer = &Object().AddComponent<TextLocalizer>();
  GameStateHandler::OnInitializeEvent()
      .Subscribe([this](const StageData& stage) {
        par = ParOf(stage);
        Refresh();
      })
      .AddTo(*this);
  UndoManager::ChangeRecordObservable().Subscribe([this] { Refresh(); }).AddTo(*this);
  Refresh();
}

void MoveCountView::Refresh() {
  const int moves = CurrentMoveCount();
  // The par is compared too: entering another stage can leave the count at 0 while the par goes
  // from 12 to 15.
  if (moves == shownMoves && par == shownPar) return;
  shownMoves = moves;
  shownPar = par;
  // Formatted in place: the count changes with every turn.
  if (par > 0) {
    // With the default template, 3 moves and a par of 12 give "Moves 3" above "Par 12".
    FormatLocalizedTexts(templates, MOVE_COUNT_TEXT_TEMPLATE, {moves, par}, localizer->dataList);
  } else {
    FormatLocalizedTexts(noParTemplates, MOVE_COUNT_NO_PAR_TEXT_TEMPLATE, {moves},
                         localizer->dataList);
  }
  localizer->LocalizeText(LocalizeManager::CurrentLanguage().Value());
}

}  // namespace tw

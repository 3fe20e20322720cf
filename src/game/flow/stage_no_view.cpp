/*
 * Builds the stage label in every configured language when a stage loads and leaves the choice of
 * language to a TextLocalizer. Awake finds or adds that localizer, fills in default templates and
 * subscribes; OnLoad then formats each template with the stage's id and replaces the localizer's
 * list.
 */
#include "game/flow/stage_no_view.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "game/stage_data/id_set.h"
#include "game/state/game_state_handler.h"

namespace tw {

StageNoView::StageNoView(std::vector<LocalizedTextData> templates)
    : templates(std::move(templates)) {}

std::string StageNoView::StageNoText(const IdSet& idSet) {
  return StageNoText(STAGE_NO_TEXT_TEMPLATE, idSet);
}

std::string StageNoView::StageNoText(std::string_view textTemplate, const IdSet& idSet) {
  try {
    // The template is only known at run time, so a bad one is reported by an exception here
    // instead of failing to compile.
    return fmt::format(fmt::runtime(textTemplate), idSet.ToString());
  } catch (const fmt::format_error&) {
    Log::Error("ステージ番号のテンプレートが不正です: " + std::string(textTemplate));
    return fmt::format(fmt::runtime(STAGE_NO_TEXT_TEMPLATE), idSet.ToString());
  }
}

void StageNoView::Awake() {
  stageNoText = GetComponent<Text>();
  // Returning before the subscription means OnLoad cannot run with `localizer` still null.
  if (!Require(stageNoText, "Textが見つかりません: ", Object().Name())) return;
  localizer = GetComponent<TextLocalizer>();
  if (!localizer) localizer = &Object().AddComponent<TextLocalizer>();
  if (templates.empty()) {
    templates = {{LocalizeManager::Language::Ja, STAGE_NO_TEXT_TEMPLATE},
                 {LocalizeManager::Language::En, STAGE_NO_TEXT_TEMPLATE}};
  }
  GameStateHandler::OnLoadEvent()
      .Subscribe([this](const IdSet& idSet) { OnLoad(idSet); })
      .AddTo(*this);
}

void StageNoView::OnLoad(const IdSet& idSet) {
  // The list is rebuilt from `templates`, which keep their placeholders, so entries of an earlier
  // stage do not pile up.
  localizer->dataList.clear();
  for (const LocalizedTextData& entry : templates) {
    localizer->dataList.push_back({entry.language, StageNoText(entry.text, idSet)});
  }
  localizer->LocalizeText(LocalizeManager::CurrentLanguage().Value());
}

}  // namespace tw

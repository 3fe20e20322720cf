/*
 * Puts the words for an undo count into a localizer and fades its canvas group in and out. Awake
 * finds the three components that Show depends on, and Show does nothing while one is missing. A
 * single tween handle carries every fade, so FadeTo ends the running one before it starts the
 * next.
 */
#include "game/flow/hint_message_view.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"

namespace tw {

HintMessageView::HintMessageView(Templates templates) : templates(std::move(templates)) {}

std::string HintMessageView::Format(std::string_view textTemplate, int undos) {
  try {
    return fmt::format(fmt::runtime(textTemplate), undos);
  } catch (const fmt::format_error&) {
    Log::Error("ヒントのテンプレートが不正です: " + std::string(textTemplate));
    return std::string(textTemplate);
  }
}

void HintMessageView::Awake() {
  group = GetComponent<CanvasGroup>();
  if (!Require(group, "CanvasGroupが見つかりません: ", Object().Name())) return;
  group->SetAlpha(0.0f);
  group->blocksRaycasts = false;
  localizer = Object().GetComponentInChildren<TextLocalizer>();
  label = Object().GetComponentInChildren<Text>();
  Require(localizer && label, "Textが見つかりません: ", Object().Name());
}

void HintMessageView::Show(int undos, bool briefly) {
  if (!group || !localizer || !label) return;
  // With 0 undos the retry words are chosen, with 1 the singular ones, and with 3 the plural ones,
  // where "{0}" becomes 3.
  const std::vector<LocalizedTextData>& chosen =
      undos == 0 ? templates.retry : (undos == 1 ? templates.one : templates.many);
  localizer->dataList.clear();
  for (const LocalizedTextData& entry : chosen) {
    localizer->dataList.push_back({entry.language, Format(entry.text, undos)});
  }
  localizer->LocalizeText(LocalizeManager::CurrentLanguage().Value());
  FadeTo(1.0f, FADE_DURATION);
  if (briefly) {
    // `shown` stays true through the delay and the fade-out, so Hide can still cut the brief note
    // short.
    tweener.OnComplete([this] {
      tweener = UiTweens::Fade(*group, 0.0f, FADE_DURATION).SetDelay(BRIEF_DURATION).SetLink(*this);
      tweener.OnComplete([this] { shown = false; });
    });
  }
}

void HintMessageView::Hide() {
  if (!group || !shown) return;
  FadeTo(0.0f, FADE_DURATION);
}

std::string HintMessageView::CurrentText() const {
  return label ? label->GetText() : std::string();
}

void HintMessageView::FadeTo(float alpha, double duration) {
  // Set as the fade starts, not as it ends: a second Hide during the fade-out returns early.
  shown = alpha > 0.0f;
  tweener.Kill();
  tweener = UiTweens::Fade(*group, alpha, duration).SetLink(*this);
}

}  // namespace tw

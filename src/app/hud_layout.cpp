#include "app/hud_layout.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace tw {

HudLayout::HudLayout(Canvas* canvas, RectTransform* panel, RectTransform* undo,
                     RectTransform* cardParent, glm::vec2 cardSize)
    : canvas(canvas), panel(panel), undo(undo), cardParent(cardParent), cardSize(cardSize) {}

void HudLayout::SetMessage(RectTransform* value) {
  message = value;
}

void HudLayout::SetHint(RectTransform* value) {
  hint = value;
}

void HudLayout::Start() {
  Apply();
}

void HudLayout::Update() {
  // Windows are resized and phones turned while playing.
  const Canvas* c = canvas.Get();
  if (c && c->Size() != laidOutFor) Apply();
}

void HudLayout::Place(RectTransform* rect, const Slot& slot) {
  if (!rect) return;
  rect->SetAnchor(slot.anchor);
  rect->anchoredPosition = slot.position;
}

void HudLayout::Apply() {
  const Canvas* c = canvas.Get();
  if (!c) return;
  const glm::vec2 size = c->Size();
  laidOutFor = size;
  wide = size.x > size.y;
  Place(panel.Get(), wide ? PANEL_WIDE : PANEL_TALL);
  Place(undo.Get(), wide ? UNDO_WIDE : UNDO_TALL);
  Place(hint.Get(), wide ? HINT_WIDE : HINT_TALL);
  if (RectTransform* m = message.Get()) {
    Place(m, wide ? MESSAGE_WIDE : MESSAGE_TALL);
    m->sizeDelta = wide ? MESSAGE_SIZE_WIDE : MESSAGE_SIZE_TALL;
  }
  if (RectTransform* card = cardParent.Get()) {
    // The card fills its parent; a scaled parent of the inverse size still fills the screen.
    const float scale = std::clamp(
        std::min((size.x - CARD_MARGIN) / cardSize.x, (size.y - CARD_MARGIN) / cardSize.y), 0.1f,
        1.0f);
    card->SetAnchor({0.5f, 0.5f});
    card->anchoredPosition = glm::vec2(0.0f);
    card->sizeDelta = size / scale;
    card->GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
  }
}

}  // namespace tw

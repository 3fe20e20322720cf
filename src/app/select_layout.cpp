/*
 * Fits the group picker to the window: it sets the cards' horizontal place and scale, moves the
 * page dots along with them and slides the camera so the block unit keeps clear. Update watches
 * the screen size and the number of cards, and calls Apply when either differs from what was last
 * laid out. Apply computes each value from the constants and the stored look-at points, so calling
 * it again adds nothing up.
 */
#include "app/select_layout.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "select/stage_group_item_view.h"
#include "select/stage_group_select_view.h"

namespace tw {

SelectLayout::SelectLayout(Canvas* canvas, Camera* camera, StageGroupSelectView* groupView,
                           RectTransform* pageDots, glm::vec3 cameraOffset, glm::vec3 tallLookAt,
                           glm::vec3 wideLookAt)
    : canvas(canvas),
      camera(camera),
      groupView(groupView),
      pageDots(pageDots),
      cameraOffset(cameraOffset),
      tallLookAt(tallLookAt),
      wideLookAt(wideLookAt) {}

void SelectLayout::Update() {
  const Canvas* c = canvas.Get();
  StageGroupSelectView* view = groupView.Get();
  if (!c || !view) return;
  // Pages are built anew each time the picker shows.
  const int cards =
      static_cast<int>(view->Object().GetComponentsInChildren<StageGroupItemView>().size());
  // Both records start at -1, which no real screen or card count matches, so the first Update lays
  // out unless Apply has already run.
  if (c->ScreenSize() != laidOutFor || cards != cardsLaidOut) Apply();
}

void SelectLayout::Apply() {
  const Canvas* c = canvas.Get();
  Camera* cam = camera.Get();
  StageGroupSelectView* view = groupView.Get();
  if (!c || !cam || !view) return;
  // Recorded only past the null checks, so a call that found a part gone does not count as laid
  // out.
  laidOutFor = c->ScreenSize();
  const glm::vec2 size = c->Size();
  wide = size.x > size.y;
  std::vector<StageGroupItemView*> pages =
      view->Object().GetComponentsInChildren<StageGroupItemView>();
  cardsLaidOut = static_cast<int>(pages.size());
  const float cardX = wide ? WIDE_CARD_X : 0.5f;
  // Half the width a card may take, measured to the nearer side. On a tall canvas 900 units wide:
  // 450 - 90 - 60 - 16 = 284, so a card 700 wide (half 350) shrinks to 0.81.
  const float room = std::min(cardX, 1.0f - cardX) * size.x - PAGE_BUTTON_INSET -
                     PAGE_BUTTON_SIZE * 0.5f - CARD_GAP;
  for (StageGroupItemView* page : pages) {
    auto* card = page->GetButton()->GetComponent<RectTransform>();
    card->anchorMin.x = card->anchorMax.x = cardX;
    const float half = card->sizeDelta.x * 0.5f;
    const float scale = half > 0.0f ? std::clamp(room / half, 0.0f, 1.0f) : 1.0f;
    card->GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
  }
  if (RectTransform* dots = pageDots.Get()) dots->anchorMin.x = dots->anchorMax.x = cardX;
  // The camera looks at the unit from a fixed angle; sliding it along its own right axis
  // moves the unit across the screen without turning it.
  Transform& t = cam->GetTransform();
  const glm::vec3 right = t.LocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  const float aspect = size.y > 0.0f ? size.x / size.y : 1.0f;
  const float viewWidth = 2.0f * cam->orthographicSize * aspect;
  // The unit moves right when the camera moves left, hence the subtraction below. With an
  // orthographic size of 6.5 at 16:9 the view is 23.1 wide and the shift 0.24 of it, about 5.5.
  const float shift = wide ? (WIDE_UNIT_X - 0.5f) * viewWidth : 0.0f;
  t.SetLocalPosition((wide ? wideLookAt : tallLookAt) + cameraOffset - right * shift);
}

}  // namespace tw

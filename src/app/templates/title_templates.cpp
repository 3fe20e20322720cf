/*
 * Builds the title menu as one tree: a root stretched over the parent, a backdrop, and three
 * centred views for the menu, the credits and the link question. The views overlap, and each has
 * its own CanvasGroup; none is hidden here. Pointers to the groups and buttons are gathered in
 * Parts on the way and handed to the controller, which is added to the root last, when the tree is
 * complete.
 */
#include "app/templates/title_templates.h"

#include "app/templates/kit_templates.h"
#include "app/ui_texts.h"
#include "common/kit/screens/credit_view.h"
#include "common/kit/screens/credit_view_element.h"
#include "common/kit/widgets/button_filler.h"
#include "common/kit/widgets/button_sound.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "title/link_confirm_view.h"
#include "title/title_menu_canvas_controller.h"

namespace tw {

namespace {

using namespace KitTemplates;

constexpr glm::vec2 MAIN_SIZE{820.0f, 1040.0f};
constexpr glm::vec2 CREDIT_SIZE{980.0f, 1640.0f};
constexpr glm::vec2 LINK_SIZE{900.0f, 760.0f};
constexpr glm::vec2 BUTTON_SIZE{620.0f, 130.0f};
constexpr float HEADING_SIZE = 64.0f;
// The menu's buttons stand out from the white views.
constexpr glm::vec4 BUTTON_TINT{0.90f, 0.93f, 0.97f, 1.0f};

ButtonFiller& MenuButton(Transform& parent, std::string_view textId, glm::vec2 size) {
  ButtonFiller& button = FillButton(parent, textId, size);
  // Recolours the resting plate; the fill that runs over it is on a child object and keeps its own
  // tint.
  button.GetComponent<UiImage>()->SetColor(BUTTON_TINT);
  return button;
}

// A view of the menu: a white panel that fades and scales as one.
CanvasGroup& View(const std::string& name, Transform& parent, glm::vec2 size) {
  RectTransform& rect = Rect(name, parent, size);
  // Takes pointers, so a tap on a bare part of a view does not fall through to the backdrop.
  Plate(rect, {1.0f, 1.0f, 1.0f, 1.0f}, 56.0f, true);
  return rect.Object().AddComponent<CanvasGroup>();
}

// `fromTop` runs from the view's top edge down to the heading's centre, and is negated because y
// points up. With 70, the box 110 high covers 15 to 125 below the edge.
Text& Heading(Transform& view, std::string_view textId, float fromTop) {
  RectTransform& rect = Rect("Heading", view, {700.0f, 110.0f});
  rect.SetAnchor({0.5f, 1.0f});
  rect.anchoredPosition = {0.0f, -fromTop};
  return Label(rect.GetTransform(), textId, HEADING_SIZE, INK);
}

// `position` is the button's centre measured from the parent's centre. Not for the menu's column,
// where the layout group does the placing.
ButtonFiller& ButtonAt(Transform& parent, std::string_view textId, glm::vec2 position,
                       glm::vec2 size = BUTTON_SIZE) {
  ButtonFiller& button = MenuButton(parent, textId, size);
  button.GetComponent<RectTransform>()->anchoredPosition = position;
  return button;
}

// The credits, scrolled by dragging inside a clipped window.
void CreditScroll(Transform& view) {
  constexpr glm::vec2 VIEWPORT{880.0f, 1120.0f};
  RectTransform& viewport = Rect("Viewport", view, VIEWPORT);
  viewport.anchoredPosition = {0.0f, 60.0f};
  // The credit texts ignore pointers, so this plate is what a drag takes hold of, also between
  // entries.
  Plate(viewport, {0.95f, 0.96f, 0.98f, 1.0f}, 24.0f, true);
  viewport.Object().AddComponent<RectMask>();
  // 60 less than the window leaves a margin of 30 on both sides. The height is unknown until the
  // entries have been laid out.
  RectTransform& content = Rect("Content", viewport.GetTransform(), {VIEWPORT.x - 60.0f, 0.0f});
  content.SetAnchor({0.5f, 1.0f});
  content.pivot = {0.5f, 1.0f};
  content.anchoredPosition = {0.0f, -30.0f};
  CreditView& credits = Credits(content.GetTransform(), ShippedCredits(), VIEWPORT.x - 60.0f);
  float bottom = 0.0f;
  for (CreditViewElement* element : credits.Elements()) {
    auto* r = element->GetComponent<RectTransform>();
    // An entry hangs from its top at a negative y, so its lower edge is -y plus its height: an
    // entry at -148 that is 200 high ends at 348. The content then becomes 378 high, or 30 when
    // there are no credits.
    bottom = std::max(bottom, -r->anchoredPosition.y + r->sizeDelta.y);
  }
  content.sizeDelta.y = bottom + 30.0f;
  auto& scroll = viewport.Object().AddComponent<ScrollRect>(&content, &viewport);
  scroll.horizontal = false;
}

}  // namespace

TitleMenuCanvasController& TitleTemplates::Menu(Transform& parent, const TitleLinkSettings& links) {
  TitleMenuCanvasController::Parts parts;
  parts.links = links;
  RectTransform& root = Rect("TitleMenuCanvas", parent, glm::vec2(0.0f));
  root.Stretch();
  // The dimmed title takes every tap that misses the views.
  RectTransform& back = Rect("Back", root.GetTransform(), glm::vec2(0.0f));
  back.Stretch();
  // Starts with alpha 0, so the title is not darkened until the colour is changed through
  // backImage.
  parts.backImage = &Plate(back, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true);

  // Main: the menu's buttons in a column; a button without an address leaves no gap.
  parts.mainGroup = &View("MainGroup", root.GetTransform(), MAIN_SIZE);
  Transform& main = parts.mainGroup->GetTransform();
  Heading(main, "title.menu.title", 70.0f);
  // 1040 - 260 = 780 high, enough for four buttons and three gaps: 4 x 130 + 3 x 44 = 652. Check
  // this sum when adding a button.
  RectTransform& column = Rect("Buttons", main, {BUTTON_SIZE.x, MAIN_SIZE.y - 260.0f});
  column.anchoredPosition = {0.0f, -70.0f};
  auto& layout = column.Object().AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical);
  layout.spacing = 44.0f;
  parts.creditButton = &MenuButton(column.GetTransform(), "title.menu.credit", BUTTON_SIZE);
  parts.policyButton = &MenuButton(column.GetTransform(), "title.menu.policy", BUTTON_SIZE);
  parts.storeButton = &MenuButton(column.GetTransform(), "title.menu.store", BUTTON_SIZE);
  parts.closeTitleMenuButton = &MenuButton(column.GetTransform(), "title.menu.close", BUTTON_SIZE);

  // Credits: the licences in a scroll view, the maker's profile and the way back.
  parts.creditGroup = &View("CreditGroup", root.GetTransform(), CREDIT_SIZE);
  Transform& credit = parts.creditGroup->GetTransform();
  Heading(credit, "title.menu.credit", 50.0f);
  CreditScroll(credit);
  // -820 + 110 = -710, so buttons 120 high reach from -770 to -650, clear of the credits window,
  // which ends at 60 - 560 = -500.
  constexpr float BOTTOM_ROW_Y = -CREDIT_SIZE.y * 0.5f + 110.0f;
  ButtonFiller& twitter =
      ButtonAt(credit, "title.menu.twitter", {-220.0f, BOTTOM_ROW_Y}, {400.0f, 120.0f});
  // Parts takes the plain Button here, which sits on the same object as the filler.
  parts.twitterButton = twitter.GetComponent<Button>();
  parts.closeCreditButton =
      &ButtonAt(credit, "title.menu.close", {220.0f, BOTTOM_ROW_Y}, {400.0f, 120.0f});

  // Link: where it goes, and yes or no.
  parts.linkGroup = &View("LinkGroup", root.GetTransform(), LINK_SIZE);
  Transform& link = parts.linkGroup->GetTransform();
  RectTransform& message = Rect("Message", link, {780.0f, 200.0f});
  message.anchoredPosition = {0.0f, 200.0f};
  Label(message.GetTransform(), "link.confirm", 52.0f, INK);
  RectTransform& addressRect = Rect("Address", link, {780.0f, 160.0f});
  addressRect.anchoredPosition = {0.0f, 30.0f};
  auto& address = addressRect.Object().AddComponent<Text>();
  address.fontSize = 36.0f;
  address.alignment = TextAnchor::MiddleCenter;
  // An address is shown character by character; with rich text on, parts of it could be read as
  // markup.
  address.richText = false;
  address.SetColor({0.36f, 0.46f, 0.60f, 1.0f});
  address.raycastTarget = false;
  ButtonFiller& yes = ButtonAt(link, "link.yes", {200.0f, -230.0f}, {360.0f, 130.0f});
  yes.GetComponent<UiImage>()->SetColor(ACCENT);
  parts.linkNoButton = &ButtonAt(link, "link.no", {-200.0f, -230.0f}, {360.0f, 130.0f});
  parts.linkNoButton->GetComponent<UiImage>()->SetColor(TRACK);
  // The link view gets the yes button and the address text, while the no button goes to the
  // controller through Parts.
  parts.linkView = &link.Object().AddComponent<LinkConfirmView>(&yes, &address, links.shippedDir);

  // `parts` is moved from here, so each pointer must be set before this line.
  return root.Object().AddComponent<TitleMenuCanvasController>(std::move(parts));
}

}  // namespace tw

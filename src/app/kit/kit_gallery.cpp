/*
 * Builds a scrolling column of cards that put the UI kit's widgets on show and wires them to live
 * readings. BuildKitGallery makes the outer scroll view and calls the section builders in the
 * order the cards appear. Each section hangs its parts from the top of its own card at fixed
 * offsets, so a card's height has to be changed together with what it holds. Handlers that write
 * to a label outlast the builders, so they hold a Ref and check it before use. The gauge follows
 * the horizontal list that ScrollSection returns, and the link card needs the dialog, so both must
 * exist first.
 */
#include "app/kit/kit_gallery.h"

#include <fmt/format.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "app/templates/kit_templates.h"
#include "app/ui_parts.h"
#include "app/ui_texts.h"
#include "common/kit/button_extensions.h"
#include "common/kit/page_scroll_buttons.h"
#include "common/kit/page_scroll_dot_view.h"
#include "common/kit/page_scroll_rect.h"
#include "common/kit/screens/credit_view.h"
#include "common/kit/screens/credit_view_element.h"
#include "common/kit/screens/external_site_confirm_dialog.h"
#include "common/kit/widgets/button_filler.h"
#include "common/kit/widgets/button_sound.h"
#include "common/kit/widgets/button_vibration.h"
#include "common/kit/widgets/rounded_gauge.h"
#include "common/services/localization/localize_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_image.h"

namespace tw {

namespace {

using ui_parts::MakeLabel;
using ui_parts::MakeRect;

constexpr glm::vec4 INK{0.23f, 0.30f, 0.41f, 1.0f};
constexpr glm::vec4 FAINT_INK{0.23f, 0.30f, 0.41f, 0.45f};
constexpr glm::vec4 CARD{1.0f, 1.0f, 1.0f, 0.72f};
constexpr glm::vec4 WELL{0.93f, 0.95f, 0.98f, 1.0f};
constexpr glm::vec4 FACE{0.36f, 0.56f, 0.93f, 1.0f};
constexpr glm::vec4 WHITE{1.0f};
constexpr std::array<glm::vec4, 4> TINTS = {
    glm::vec4{0.98f, 0.55f, 0.50f, 1.0f}, glm::vec4{0.98f, 0.78f, 0.38f, 1.0f},
    glm::vec4{0.45f, 0.80f, 0.60f, 1.0f}, glm::vec4{0.50f, 0.66f, 0.98f, 1.0f}};
// Width of the column and of each card, in canvas units. Parts are placed from a card's centre, so
// x runs from -500 to 500.
constexpr float WIDTH = 1000.0f;
constexpr float TITLE_SIZE = 38.0f;
constexpr float LABEL_SIZE = 34.0f;
// Must not exceed the size of TINTS: a page's index picks its tint directly, without the
// wrap-around the tiles use.
constexpr int PAGE_COUNT = 4;
constexpr double POP_SECONDS = 0.4;
constexpr const char* TOGGLE_KEY = "KIT_GALLERY_TOGGLE";
constexpr const char* SAMPLE_URL = "https://example.com/";

// Adds the image to the rect's own object and returns it, so a caller can go on to change it, for
// example to switch raycastTarget off. A radius of half the height gives round ends.
UiImage& Fill(RectTransform& rect, glm::vec4 color, float radius = 0.0f) {
  UiImage& image = rect.Object().AddComponent<UiImage>();
  image.SetColor(color);
  image.cornerRadius = radius;
  return image;
}

// A label that follows the language.
Text& Words(Transform& parent, std::string_view id, float size, glm::vec4 color,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
  Text& text = MakeLabel(parent, "", size, color, alignment);
  UiTexts::Localize(text, id);
  return text;
}

// A rect hung from its parent's top edge, `top` below it, `x` from its centre.
RectTransform& Below(const char* name, Transform& parent, float top, glm::vec2 size,
                     float x = 0.0f) {
  RectTransform& rect = MakeRect(name, parent, size);
  // Anchor and pivot are both the top centre, so the offset runs from top edge to top edge
  // whatever the two heights are. Y points up, hence the minus: a top of 90 becomes y = -90.
  rect.SetAnchor({0.5f, 1.0f});
  rect.pivot = {0.5f, 1.0f};
  rect.anchoredPosition = {x, -top};
  return rect;
}

// A card with a title line; its body is placed from the top by the caller.
RectTransform& Section(Transform& column, const char* name, std::string_view titleId,
                       float height) {
  RectTransform& section = MakeRect(name, column, {WIDTH, height});
  // The card is left out of raycasts, so it does not take the pointer from the gallery's view
  // behind it.
  Fill(section, CARD, 28.0f).raycastTarget = false;
  // The title covers 18 to 74 below the card's top, so a section's body has to start lower than
  // that; the sections here begin at 90 or 96.
  RectTransform& head = Below("Title", section.GetTransform(), 18.0f, {WIDTH - 60.0f, 56.0f});
  Words(head.GetTransform(), titleId, TITLE_SIZE, INK, TextAnchor::MiddleLeft);
  return section;
}

// A caption and a value either side of the middle: "Presses | 3", in either language.
Text& Reading(const char* name, Transform& parent, float top, std::string_view captionId,
              const std::string& value, float x = 0.0f) {
  constexpr float HALF = 440.0f;
  constexpr float GAP = 10.0f;
  // The row has no width: it only marks the dividing line at x. The caption's pivot is its right
  // edge, 10 left of the line, and the value's is its left edge, 10 right of it, so the gap stays
  // 20 wide however long the words are in either language.
  RectTransform& row = Below(name, parent, top, {0.0f, 44.0f}, x);
  RectTransform& caption = MakeRect("Caption", row.GetTransform(), {HALF, 44.0f});
  caption.pivot = {1.0f, 0.5f};
  caption.anchoredPosition.x = -GAP;
  Words(caption.GetTransform(), captionId, LABEL_SIZE, FAINT_INK, TextAnchor::MiddleRight);
  RectTransform& number = MakeRect("Value", row.GetTransform(), {HALF, 44.0f});
  number.pivot = {0.0f, 0.5f};
  number.anchoredPosition.x = GAP;
  // The caller gets the value's label to write to; the caption is left to Words.
  return MakeLabel(number.GetTransform(), value, LABEL_SIZE, INK, TextAnchor::MiddleLeft);
}

// Makes a round-ended button with a centred label. Text with a dot in it is taken as a text id,
// anything else as the words themselves: "kit.gallery.press" is localized, while "English", "<"
// and "7" are shown as they stand. Literal words must therefore not contain a dot.
Button& FaceButton(const char* name, Transform& parent, std::string_view textId, glm::vec2 size,
                   glm::vec4 color = FACE) {
  RectTransform& rect = MakeRect(name, parent, size);
  Fill(rect, color, size.y * 0.5f);
  Text& label = MakeLabel(rect.GetTransform(), "", LABEL_SIZE, WHITE);
  if (textId.find('.') != std::string_view::npos) {
    UiTexts::Localize(label, textId);
  } else {
    label.SetText(std::string(textId));
  }
  return rect.Object().AddComponent<Button>();
}

// Each language's name is given as literal words, so it stays in its own script whichever language
// is current and a player can find the way back. The language is set through a static call, so the
// handlers need to capture nothing.
void LanguageSection(Transform& column) {
  RectTransform& section = Section(column, "Language", "kit.gallery.language", 200.0f);
  RectTransform& row = Below("Row", section.GetTransform(), 90.0f, {0.0f, 90.0f});
  row.Object().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal).spacing = 24.0f;
  Button& ja = FaceButton("JapaneseButton", row.GetTransform(), "日本語", {260, 90});
  Button& en = FaceButton("EnglishButton", row.GetTransform(), "English", {260, 90});
  ButtonExtensions::OnClick(&ja,
                            [] { LocalizeManager::SetLanguage(LocalizeManager::Language::Ja); });
  ButtonExtensions::OnClick(&en,
                            [] { LocalizeManager::SetLanguage(LocalizeManager::Language::En); });
}

void ButtonsSection(Transform& column) {
  RectTransform& section = Section(column, "Buttons", "kit.gallery.buttons", 250.0f);
  RectTransform& row = Below("Row", section.GetTransform(), 90.0f, {0.0f, 96.0f});
  row.Object().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal).spacing = 24.0f;
  Button& press = FaceButton("PressButton", row.GetTransform(), "kit.gallery.press", {240, 96});
  // Sound and vibration are components of their own beside the Button, added to this one button
  // only; the other two in the row go without.
  press.Object().AddComponent<ButtonSound>();
  press.Object().AddComponent<ButtonVibration>();
  Button& disabled =
      FaceButton("DisabledButton", row.GetTransform(), "kit.gallery.disabled", {240, 96});
  disabled.SetInteractable(false);
  Button& reset =
      FaceButton("ResetButton", row.GetTransform(), "kit.gallery.reset", {240, 96}, TINTS[0]);
  Text& count = Reading("PressCount", section.GetTransform(), 196.0f, "kit.gallery.presses", "0");
  // Both handlers outlast this function, so the count lives on the heap and each handler keeps a
  // share of it; press and reset thus work on the same number. Copies of show go into both, and it
  // skips the update when its label is gone.
  auto presses = std::make_shared<int>(0);
  auto show = [presses, ref = Ref<Text>(&count)] {
    if (Text* t = ref.Get()) t->SetText(std::to_string(*presses));
  };
  ButtonExtensions::OnClick(&press, [presses, show] {
    ++*presses;
    show();
  });
  ButtonExtensions::OnClick(&reset, [presses, show] {
    *presses = 0;
    show();
  });
}

void TextInputSection(Transform& column) {
  RectTransform& section = Section(column, "TextInput", "kit.gallery.textInput", 270.0f);
  RectTransform& field = Below("NameField", section.GetTransform(), 90.0f, {900, 100});
  Fill(field, WHITE, 18.0f);
  // Clips words that run past the field's edges.
  field.Object().AddComponent<RectMask>();
  Text& text = MakeLabel(field.GetTransform(), "", 44.0f, INK, TextAnchor::MiddleLeft);
  RectTransform& hintRect = MakeRect("Placeholder", field.GetTransform(), glm::vec2(0.0f));
  // The side insets equal input.padding below, so the placeholder lines up with the typed text.
  // Change the two together.
  hintRect.Stretch({24, 0}, {24, 0});
  Text& hint = Words(hintRect.GetTransform(), "kit.gallery.placeholder", 44.0f, FAINT_INK,
                     TextAnchor::MiddleLeft);
  TextInput& input = field.Object().AddComponent<TextInput>(&text, &hint);
  input.padding = 24.0f;
  input.caretColor = FACE;
  Text& sent = Reading("Submitted", section.GetTransform(), 210.0f, "kit.gallery.sent", "—");
  // An empty submission puts back the dash the reading started with, so the value never looks
  // missing. The subscription is attached to the input that raises the event.
  input.OnSubmitEvent()
      .Subscribe([ref = Ref<Text>(&sent)](const std::string& v) {
        if (Text* t = ref.Get()) t->SetText(v.empty() ? "—" : v);
      })
      .AddTo(input);
}

// A masked viewport with a scroll view; its content stacks along `axis`.
ScrollRect& ScrollView(const char* name, Transform& parent, float top, float x, glm::vec2 size,
                       LayoutGroup::Axis axis) {
  RectTransform& view = Below(name, parent, top, size, x);
  Fill(view, WELL, 20.0f);
  view.Object().AddComponent<RectMask>();
  RectTransform& content = MakeRect("Content", view.GetTransform(), glm::vec2(0.0f));
  const bool vertical = axis == LayoutGroup::Axis::Vertical;
  // The content is pinned to the edge where the list begins and stretched over the other axis: the
  // top edge at full width for a vertical list, the left edge at full height for a horizontal one.
  // The pivot lies on that same edge, so added items extend the content away from it and the first
  // one stays put.
  content.anchorMin = vertical ? glm::vec2(0.0f, 1.0f) : glm::vec2(0.0f, 0.0f);
  content.anchorMax = vertical ? glm::vec2(1.0f, 1.0f) : glm::vec2(0.0f, 1.0f);
  content.pivot = vertical ? glm::vec2(0.5f, 1.0f) : glm::vec2(0.0f, 0.5f);
  LayoutGroup& layout = content.Object().AddComponent<LayoutGroup>(axis);
  layout.spacing = 12.0f;
  layout.padding = {.left = 12, .right = 12, .top = 12, .bottom = 12};
  // Rows of the vertical list are made with zero width and depend on this to fill the view; the
  // horizontal list's tiles keep their own height of 150.
  layout.stretchCross = vertical;
  ScrollRect& scroll = view.Object().AddComponent<ScrollRect>(&content);
  scroll.horizontal = !vertical;
  scroll.vertical = vertical;
  return scroll;
}

// Shows a scroll view's normalized position under it.
void PositionReading(ScrollRect& scroll, Transform& parent, const char* name, float x, int axis) {
  // The lists end at 90 + 340 = 430, so the reading sits 20 below them. It stays blank until the
  // first change arrives; axis picks the component shown, 0 for x and 1 for y.
  Text& value = Reading(name, parent, 450.0f, "kit.gallery.position", "", x);
  scroll.OnValueChanged()
      .Subscribe([ref = Ref<Text>(&value), axis](const glm::vec2& v) {
        if (Text* t = ref.Get()) t->SetText(fmt::format("{:.2f}", v[axis]));
      })
      .AddTo(scroll);
}

// Pressed, a tile grows past its viewport for a moment: it leaves the mask meanwhile.
void PopOnPress(Button& tile) {
  ButtonExtensions::OnClickForce(&tile, [ref = Ref<Button>(&tile)] {
    Button* b = ref.Get();
    if (!b) return;
    SceneObject& o = b->Object();
    // The mask has to be off before the tile starts to grow, or the part past the viewport would
    // be cut away. The children are included so that the number is freed along with the face.
    Graphic::SetMaskableInChildren(o, false);
    Tweens::Scale(o.GetTransform(), 1.2f, POP_SECONDS)
        .SetLink(o)
        .OnComplete([objectRef = Ref<SceneObject>(&o)] {
          SceneObject* t = objectRef.Get();
          if (!t) return;
          // The scale goes straight back to 1 and only then does the mask apply again, so the tile
          // is not cut while it is still large. At its peak of 1.2 a 150 tile measures 180.
          t->GetTransform().SetLocalScale(glm::vec3(1.0f));
          Graphic::SetMaskableInChildren(*t, true);
        });
  });
}

// Sets the two lists side by side: 460 wide and centred 245 either side of the middle, they leave
// a gap of 30 and reach 475 of the card's 500. The horizontal list is returned so that the gauge
// can follow it.
ScrollRect& ScrollSection(Transform& column) {
  RectTransform& section = Section(column, "Scroll", "kit.gallery.scroll", 520.0f);
  Transform& body = section.GetTransform();
  ScrollRect& list =
      ScrollView("VerticalList", body, 90.0f, -245.0f, {460, 340}, LayoutGroup::Axis::Vertical);
  // Twenty rows need 20 * 60 + 19 * 12 + 24 = 1452 in a view 340 high, so there is plenty to
  // scroll.
  for (int i = 1; i <= 20; ++i) {
    RectTransform& row =
        MakeRect(fmt::format("Row{}", i), list.Content()->GetTransform(), {0.0f, 60.0f});
    Fill(row, i % 2 ? WHITE : glm::vec4(0.86f, 0.90f, 0.97f, 1.0f), 12.0f);
    MakeLabel(row.GetTransform(), std::to_string(i), LABEL_SIZE, INK);
  }
  PositionReading(list, body, "VerticalPosition", -245.0f, 1);

  ScrollRect& tiles =
      ScrollView("HorizontalList", body, 90.0f, 245.0f, {460, 340}, LayoutGroup::Axis::Horizontal);
  for (int i = 1; i <= 12; ++i) {
    const std::string number = std::to_string(i);
    // The tints repeat every four tiles: tile 1 takes TINTS[1] and tile 4 wraps round to TINTS[0].
    Button& tile = FaceButton(fmt::format("Tile{}", i).c_str(), tiles.Content()->GetTransform(),
                              number, {150, 150}, TINTS[static_cast<size_t>(i % 4)]);
    // Replaces FaceButton's radius of half the height, 75 here, which would turn a square tile
    // into a circle.
    tile.GetComponent<UiImage>()->cornerRadius = 24.0f;
    PopOnPress(tile);
  }
  PositionReading(tiles, body, "HorizontalPosition", 245.0f, 0);
  return tiles;
}

// Half the size as radius makes the square a circle. Dots only show the page, so they take no
// raycasts.
SceneObject& Dot(Transform& parent, const char* name, float size, glm::vec4 color) {
  RectTransform& rect = MakeRect(name, parent, glm::vec2(size));
  Fill(rect, color, size * 0.5f).raycastTarget = false;
  return rect.Object();
}

// Builds the page view, its label, the dots and the two buttons first, and fills in the pages
// last. The content is pinned to the view's left edge like a horizontal list, but without padding,
// and with 20 between pages.
void PageSection(Transform& column) {
  RectTransform& section = Section(column, "PageScroll", "kit.gallery.pages", 560.0f);
  Transform& body = section.GetTransform();
  RectTransform& view = Below("Pages", body, 90.0f, {900, 300});
  Fill(view, WELL, 20.0f);
  view.Object().AddComponent<RectMask>();
  RectTransform& content = MakeRect("Content", view.GetTransform(), glm::vec2(0.0f));
  content.anchorMin = {0.0f, 0.0f};
  content.anchorMax = {0.0f, 1.0f};
  content.pivot = {0.0f, 0.5f};
  content.Object().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal).spacing = 20.0f;
  // The function given here only makes a bare page with a stand-by size; the one given to
  // Initialize below sets its real size and look.
  auto& pages = view.Object().AddComponent<PageScrollRect>(
      &content, nullptr, [](Transform& parent) -> SceneObject& {
        return MakeRect("Page", parent, {10, 10}).Object();
      });

  Text& label = Reading("PageLabel", body, 404.0f, "kit.gallery.page", "");
  // The index counts from zero and the label from one: index 0 reads "1 / 4".
  pages.OnShowPage = [ref = Ref<Text>(&label)](int index) {
    if (Text* t = ref.Get()) t->SetText(fmt::format("{} / {}", index + 1, PAGE_COUNT));
  };

  RectTransform& dots = Below("Dots", body, 476.0f, {0.0f, 40.0f});
  dots.Object().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal).spacing = 16.0f;
  // One function makes the dot for the active page and the other the smaller, fainter dot for the
  // rest.
  dots.Object().AddComponent<PageScrollDotView>(
      [](Transform& p) -> SceneObject& { return Dot(p, "ActiveDot", 30.0f, FACE); },
      [](Transform& p) -> SceneObject& { return Dot(p, "InactiveDot", 22.0f, FAINT_INK); });
  Button& prev = FaceButton("PrevPage", body, "<", {110, 90});
  Button& next = FaceButton("NextPage", body, ">", {110, 90});
  for (auto [button, x] : {std::pair{&prev, -300.0f}, std::pair{&next, 300.0f}}) {
    RectTransform& r = *button->GetComponent<RectTransform>();
    // FaceButton does not place its rect, so both buttons are anchored to the card's top centre
    // here, and -500 counts down from the top edge like the other offsets.
    r.SetAnchor({0.5f, 1.0f});
    r.anchoredPosition = {x, -500.0f};
  }
  SceneObject::Create("PageButtons", &body).AddComponent<PageScrollButtons>(&prev, &next);

  // Comes after OnShowPage, the dots and the buttons are set up, so whatever it reports about the
  // starting page finds them in place. The callback holds pages by plain reference and must not
  // outlive that component.
  pages.Initialize(
      PAGE_COUNT,
      [&pages](int index, SceneObject& page) {
        auto& rect = *page.GetComponent<RectTransform>();
        // A page takes the whole viewport, so one page fills the view. Index 2, for example, gets
        // TINTS[2] and the number 3.
        rect.SetSize(pages.Viewport().Size());
        Fill(rect, TINTS[static_cast<size_t>(index)], 20.0f);
        MakeLabel(page.GetTransform(), std::to_string(index + 1), 120.0f, WHITE);
      },
      0);
}

// The kit's own widgets: the switch, the fill button and the gauge (following the tiles).
void WidgetsSection(Transform& column, ScrollRect& tiles) {
  RectTransform& section = Section(column, "Widgets", "kit.gallery.widgets", 470.0f);
  Transform& body = section.GetTransform();
  RectTransform& row = Below("Row", body, 90.0f, {0.0f, 130.0f});
  row.Object().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal).spacing = 40.0f;
  KitTemplates::Toggle(row.GetTransform(), TOGGLE_KEY);
  ButtonFiller& filler =
      KitTemplates::FillButton(row.GetTransform(), "kit.gallery.fill", {460.0f, 130.0f});
  Text& runs = Reading("FillCount", body, 236.0f, "kit.gallery.fills", "0");
  // Shared for the same reason as the press count: the handler goes on using it after this
  // function has returned.
  auto count = std::make_shared<int>(0);
  ButtonFillerExtensions::OnClickWithFill(&filler, [count, ref = Ref<Text>(&runs)] {
    ++*count;
    if (Text* t = ref.Get()) t->SetText(std::to_string(*count));
  });
  RectTransform& caption = Below("GaugeCaption", body, 310.0f, {900.0f, 44.0f});
  Words(caption.GetTransform(), "kit.gallery.gauge", LABEL_SIZE, INK);
  RectTransform& slot = Below("GaugeSlot", body, 380.0f, {600.0f, 44.0f});
  RoundedGauge& gauge = KitTemplates::Gauge(slot.GetTransform());
  // The list's normalized x goes to the gauge unscaled, so a position of 0.5 sets 0.5. The
  // subscription is attached to the gauge, which receives the value, and not to the list as in
  // PositionReading.
  tiles.OnValueChanged()
      .Subscribe([ref = Ref<RoundedGauge>(&gauge)](const glm::vec2& v) {
        if (RoundedGauge* g = ref.Get()) g->SetValue(v.x);
      })
      .AddTo(gauge);
}

// The dialog is passed in and not made here, because it belongs to the canvas and has to lie over
// the whole gallery, not inside this scrolling card.
void LinksSection(Transform& column, ExternalSiteConfirmDialog& dialog) {
  RectTransform& section = Section(column, "Links", "kit.gallery.links", 240.0f);
  RectTransform& slot = Below("LinkSlot", section.GetTransform(), 96.0f, {560.0f, 120.0f});
  KitTemplates::UrlButton(slot.GetTransform(), dialog, SAMPLE_URL, "kit.gallery.link");
}

// The shipped credits in a scroll view of their own.
void CreditsSection(Transform& column) {
  RectTransform& section = Section(column, "Credits", "title.menu.credit", 720.0f);
  RectTransform& view = Below("CreditsView", section.GetTransform(), 90.0f, {900.0f, 600.0f});
  Fill(view, WELL, 20.0f);
  view.Object().AddComponent<RectMask>();
  RectTransform& content = MakeRect("Content", view.GetTransform(), glm::vec2(0.0f));
  content.anchorMin = {0.0f, 1.0f};
  content.anchorMax = {1.0f, 1.0f};
  content.pivot = {0.5f, 1.0f};
  constexpr float MARGIN = 24.0f;
  // The credits are laid out MARGIN in from both sides of the view: 900 - 48 = 852 wide.
  CreditView& credits = KitTemplates::Credits(content.GetTransform(),
                                              KitTemplates::ShippedCredits(), 900.0f - 2 * MARGIN);
  // Moves each element down by the top margin and finds the lowest bottom edge, whatever order
  // they come in. An element at y = -100 and 40 high moves to -124 and asks for 124 + 40 + 24 =
  // 188. Without elements the height stays at 24.
  float height = MARGIN;
  for (CreditViewElement* e : credits.Elements()) {
    auto* rect = e->GetComponent<RectTransform>();
    rect->anchoredPosition.y -= MARGIN;
    height = std::max(height, -rect->anchoredPosition.y + rect->sizeDelta.y + MARGIN);
  }
  // The anchors already stretch the content across the view, so its width adds nothing. The height
  // is set by hand because no LayoutGroup is added to this content here.
  content.sizeDelta = {0.0f, height};
  view.Object().AddComponent<ScrollRect>(&content).horizontal = false;
}

}  // namespace

void BuildKitGallery(Transform& canvas) {
  // The whole gallery scrolls up and down; the sections' own views scroll inside it.
  RectTransform& view = MakeRect("GalleryView", canvas, glm::vec2(0.0f));
  view.Stretch();
  // Fully transparent: it draws nothing but gives the view a graphic that the pointer can hit,
  // also in the gaps between cards.
  Fill(view, {1.0f, 1.0f, 1.0f, 0.0f});
  RectTransform& column = MakeRect("Gallery", view.GetTransform(), {WIDTH, 0.0f});
  column.SetAnchor({0.5f, 1.0f});
  column.pivot = {0.5f, 1.0f};
  LayoutGroup& stack = column.Object().AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical);
  stack.spacing = 24.0f;
  stack.padding = {.top = 40, .bottom = 60};
  view.Object().AddComponent<ScrollRect>(&column).horizontal = false;

  // The title covers 0 to 70 and the hint 78 to 118, which fills the header's 120.
  RectTransform& header = MakeRect("Header", column.GetTransform(), {WIDTH, 120.0f});
  RectTransform& title = Below("Title", header.GetTransform(), 0.0f, {WIDTH, 70.0f});
  Words(title.GetTransform(), "kit.gallery.title", 64.0f, INK);
  RectTransform& hint = Below("Hint", header.GetTransform(), 78.0f, {WIDTH, 40.0f});
  Words(hint.GetTransform(), "kit.gallery.hint", 30.0f, FAINT_INK);

  Transform& sections = column.GetTransform();
  LanguageSection(sections);
  ButtonsSection(sections);
  TextInputSection(sections);
  ScrollRect& tiles = ScrollSection(sections);
  PageSection(sections);
  WidgetsSection(sections, tiles);
  // Over everything, closed until a link asks.
  ExternalSiteConfirmDialog& dialog = KitTemplates::ConfirmDialog(canvas);
  LinksSection(sections, dialog);
  CreditsSection(sections);
  // Runs once the header and all eight cards are in the column, so that the layout takes account
  // of each of them.
  stack.Rebuild();
}

}  // namespace tw

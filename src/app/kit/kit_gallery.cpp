#include "app/kit/kit_gallery.h"

#include <fmt/format.h>

#include <array>
#include <memory>
#include <string>

#include "app/ui_parts.h"
#include "common/kit/button_extensions.h"
#include "common/kit/page_scroll_buttons.h"
#include "common/kit/page_scroll_dot_view.h"
#include "common/kit/page_scroll_rect.h"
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
constexpr float WIDTH = 1000.0f;
constexpr float TITLE_SIZE = 38.0f;
constexpr float LABEL_SIZE = 34.0f;
constexpr int PAGE_COUNT = 4;
constexpr double POP_SECONDS = 0.4;

UiImage& Fill(RectTransform& rect, glm::vec4 color, float radius = 0.0f) {
  UiImage& image = rect.Object().AddComponent<UiImage>();
  image.SetColor(color);
  image.cornerRadius = radius;
  return image;
}

// A card with a title line; its body is placed from the top by the caller.
RectTransform& Section(Transform& column, const char* name, const std::string& title,
                       float height) {
  RectTransform& section = MakeRect(name, column, {WIDTH, height});
  Fill(section, CARD, 28.0f).raycastTarget = false;
  RectTransform& head = MakeRect("Title", section.GetTransform(), {WIDTH - 60.0f, 56.0f});
  head.SetAnchor({0.5f, 1.0f});
  head.anchoredPosition = {0.0f, -46.0f};
  MakeLabel(head.GetTransform(), title, TITLE_SIZE, INK, TextAnchor::MiddleLeft);
  return section;
}

// A rect hung from its parent's top edge, `top` below it.
RectTransform& Below(const char* name, Transform& parent, float top, glm::vec2 size) {
  RectTransform& rect = MakeRect(name, parent, size);
  rect.SetAnchor({0.5f, 1.0f});
  rect.pivot = {0.5f, 1.0f};
  rect.anchoredPosition = {0.0f, -top};
  return rect;
}

Button& FaceButton(const char* name, Transform& parent, const std::string& label, glm::vec2 size,
                   glm::vec4 color = FACE) {
  RectTransform& rect = MakeRect(name, parent, size);
  Fill(rect, color, size.y * 0.5f);
  MakeLabel(rect.GetTransform(), label, LABEL_SIZE, WHITE);
  return rect.Object().AddComponent<Button>();
}

void ButtonsSection(Transform& column) {
  RectTransform& section = Section(column, "Buttons", "ボタン  Buttons", 250.0f);
  RectTransform& row = Below("Row", section.GetTransform(), 96.0f, {0.0f, 100.0f});
  row.Object().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal).spacing = 24.0f;
  Button& press = FaceButton("PressButton", row.GetTransform(), "押す Press", {260, 96});
  Button& disabled = FaceButton("DisabledButton", row.GetTransform(), "無効 Off", {220, 96});
  disabled.SetInteractable(false);
  Button& reset = FaceButton("ResetButton", row.GetTransform(), "戻す Reset", {250, 96}, TINTS[0]);
  RectTransform& countRect = Below("PressCount", section.GetTransform(), 200.0f, {900, 44});
  Text& count = MakeLabel(countRect.GetTransform(), "押した回数 Presses: 0", LABEL_SIZE, INK);
  auto presses = std::make_shared<int>(0);
  auto show = [presses, ref = Ref<Text>(&count)] {
    if (Text* t = ref.Get()) t->SetText(fmt::format("押した回数 Presses: {}", *presses));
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
  RectTransform& section = Section(column, "TextInput", "テキスト入力  Text input", 270.0f);
  RectTransform& field = Below("NameField", section.GetTransform(), 96.0f, {900, 100});
  Fill(field, WHITE, 18.0f);
  field.Object().AddComponent<RectMask>();
  Text& text = MakeLabel(field.GetTransform(), "", 44.0f, INK, TextAnchor::MiddleLeft);
  RectTransform& hintRect = MakeRect("Placeholder", field.GetTransform(), glm::vec2(0.0f));
  hintRect.Stretch({24, 0}, {24, 0});
  Text& hint = hintRect.Object().AddComponent<Text>("ここに入力  Type here");
  hint.fontSize = 44.0f;
  hint.alignment = TextAnchor::MiddleLeft;
  hint.wrap = false;
  hint.SetColor(FAINT_INK);
  hint.raycastTarget = false;
  TextInput& input = field.Object().AddComponent<TextInput>(&text, &hint);
  input.padding = 24.0f;
  input.caretColor = FACE;
  RectTransform& sentRect = Below("Submitted", section.GetTransform(), 212.0f, {900, 44});
  Text& sent = MakeLabel(sentRect.GetTransform(), "送信 Sent: —", LABEL_SIZE, INK);
  input.OnSubmitEvent()
      .Subscribe([ref = Ref<Text>(&sent)](const std::string& v) {
        if (Text* t = ref.Get()) t->SetText("送信 Sent: " + v);
      })
      .AddTo(input);
}

// A masked viewport with a scroll view; its content stacks along `axis`.
ScrollRect& ScrollView(const char* name, Transform& parent, glm::vec2 at, glm::vec2 size,
                       LayoutGroup::Axis axis) {
  RectTransform& view = MakeRect(name, parent, size);
  view.SetAnchor({0.5f, 1.0f});
  view.pivot = {0.5f, 1.0f};
  view.anchoredPosition = at;
  Fill(view, WELL, 20.0f);
  view.Object().AddComponent<RectMask>();
  RectTransform& content = MakeRect("Content", view.GetTransform(), glm::vec2(0.0f));
  const bool vertical = axis == LayoutGroup::Axis::Vertical;
  content.anchorMin = vertical ? glm::vec2(0.0f, 1.0f) : glm::vec2(0.0f, 0.0f);
  content.anchorMax = vertical ? glm::vec2(1.0f, 1.0f) : glm::vec2(0.0f, 1.0f);
  content.pivot = vertical ? glm::vec2(0.5f, 1.0f) : glm::vec2(0.0f, 0.5f);
  LayoutGroup& layout = content.Object().AddComponent<LayoutGroup>(axis);
  layout.spacing = 12.0f;
  layout.padding = {.left = 12, .right = 12, .top = 12, .bottom = 12};
  layout.stretchCross = vertical;
  ScrollRect& scroll = view.Object().AddComponent<ScrollRect>(&content);
  scroll.horizontal = !vertical;
  scroll.vertical = vertical;
  return scroll;
}

// Shows a scroll view's normalized position under it.
void PositionLabel(ScrollRect& scroll, Transform& parent, const char* name, glm::vec2 at,
                   int axis) {
  RectTransform& rect = MakeRect(name, parent, {460, 44});
  rect.SetAnchor({0.5f, 1.0f});
  rect.anchoredPosition = at;
  Text& label = MakeLabel(rect.GetTransform(), "", LABEL_SIZE, INK);
  scroll.OnValueChanged()
      .Subscribe([ref = Ref<Text>(&label), axis](const glm::vec2& v) {
        if (Text* t = ref.Get()) t->SetText(fmt::format("位置 {:.2f}", v[axis]));
      })
      .AddTo(scroll);
}

// Pressed, a tile grows past its viewport for a moment: it leaves the mask meanwhile.
void PopOnPress(Button& tile) {
  ButtonExtensions::OnClickForce(&tile, [ref = Ref<Button>(&tile)] {
    Button* b = ref.Get();
    if (!b) return;
    SceneObject& o = b->Object();
    Graphic::SetMaskableInChildren(o, false);
    Tweens::Scale(o.GetTransform(), 1.2f, POP_SECONDS)
        .SetLink(o)
        .OnComplete([objectRef = Ref<SceneObject>(&o)] {
          SceneObject* t = objectRef.Get();
          if (!t) return;
          t->GetTransform().SetLocalScale(glm::vec3(1.0f));
          Graphic::SetMaskableInChildren(*t, true);
        });
  });
}

void ScrollSection(Transform& column) {
  RectTransform& section = Section(column, "Scroll", "スクロール  Scroll views", 520.0f);
  Transform& body = section.GetTransform();
  ScrollRect& list =
      ScrollView("VerticalList", body, {-245, -96}, {460, 340}, LayoutGroup::Axis::Vertical);
  for (int i = 1; i <= 20; ++i) {
    RectTransform& row =
        MakeRect(fmt::format("Row{}", i), list.Content()->GetTransform(), {0.0f, 60.0f});
    Fill(row, i % 2 ? WHITE : glm::vec4(0.86f, 0.90f, 0.97f, 1.0f), 12.0f);
    MakeLabel(row.GetTransform(), fmt::format("行 {}  Row {}", i, i), LABEL_SIZE, INK);
  }
  PositionLabel(list, body, "VerticalPosition", {-245, -470}, 1);

  ScrollRect& tiles =
      ScrollView("HorizontalList", body, {245, -96}, {460, 340}, LayoutGroup::Axis::Horizontal);
  for (int i = 1; i <= 12; ++i) {
    Button& tile = FaceButton(fmt::format("Tile{}", i).c_str(), tiles.Content()->GetTransform(),
                              std::to_string(i), {150, 150}, TINTS[static_cast<size_t>(i % 4)]);
    tile.GetComponent<UiImage>()->cornerRadius = 24.0f;
    PopOnPress(tile);
  }
  PositionLabel(tiles, body, "HorizontalPosition", {245, -470}, 0);
}

SceneObject& Dot(Transform& parent, const char* name, float size, glm::vec4 color) {
  RectTransform& rect = MakeRect(name, parent, glm::vec2(size));
  Fill(rect, color, size * 0.5f).raycastTarget = false;
  return rect.Object();
}

void PageSection(Transform& column) {
  RectTransform& section = Section(column, "PageScroll", "ページ  Page scroll", 560.0f);
  Transform& body = section.GetTransform();
  RectTransform& view = Below("Pages", body, 96.0f, {900, 300});
  Fill(view, WELL, 20.0f);
  view.Object().AddComponent<RectMask>();
  RectTransform& content = MakeRect("Content", view.GetTransform(), glm::vec2(0.0f));
  content.anchorMin = {0.0f, 0.0f};
  content.anchorMax = {0.0f, 1.0f};
  content.pivot = {0.0f, 0.5f};
  content.Object().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal).spacing = 20.0f;
  auto& pages = view.Object().AddComponent<PageScrollRect>(
      &content, nullptr, [](Transform& parent) -> SceneObject& {
        return MakeRect("Page", parent, {10, 10}).Object();
      });

  RectTransform& labelRect = Below("PageLabel", body, 410.0f, {600, 44});
  Text& label = MakeLabel(labelRect.GetTransform(), "", LABEL_SIZE, INK);
  pages.OnShowPage = [ref = Ref<Text>(&label)](int index) {
    if (Text* t = ref.Get()) t->SetText(fmt::format("ページ {} / {}", index + 1, PAGE_COUNT));
  };

  RectTransform& dots = Below("Dots", body, 480.0f, {0.0f, 40.0f});
  dots.Object().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal).spacing = 16.0f;
  dots.Object().AddComponent<PageScrollDotView>(
      [](Transform& p) -> SceneObject& { return Dot(p, "ActiveDot", 30.0f, FACE); },
      [](Transform& p) -> SceneObject& { return Dot(p, "InactiveDot", 22.0f, FAINT_INK); });
  Button& prev = FaceButton("PrevPage", body, "<", {110, 90});
  Button& next = FaceButton("NextPage", body, ">", {110, 90});
  for (auto [button, x] : {std::pair{&prev, -300.0f}, std::pair{&next, 300.0f}}) {
    RectTransform& r = *button->GetComponent<RectTransform>();
    r.SetAnchor({0.5f, 1.0f});
    r.anchoredPosition = {x, -500.0f};
  }
  SceneObject::Create("PageButtons", &body).AddComponent<PageScrollButtons>(&prev, &next);

  pages.Initialize(
      PAGE_COUNT,
      [&pages](int index, SceneObject& page) {
        auto& rect = *page.GetComponent<RectTransform>();
        rect.SetSize(pages.Viewport().Size());
        Fill(rect, TINTS[static_cast<size_t>(index)], 20.0f);
        MakeLabel(page.GetTransform(), std::to_string(index + 1), 120.0f, WHITE);
      },
      0);
}

}  // namespace

void BuildKitGallery(Transform& canvas) {
  RectTransform& column = MakeRect("Gallery", canvas, {WIDTH, 0.0f});
  column.SetAnchor({0.5f, 1.0f});
  column.pivot = {0.5f, 1.0f};
  column.anchoredPosition = {0.0f, -40.0f};
  LayoutGroup& stack = column.Object().AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical);
  stack.spacing = 24.0f;

  RectTransform& header = MakeRect("Header", column.GetTransform(), {WIDTH, 110.0f});
  MakeLabel(header.GetTransform(), "UI Kit", 64.0f, INK, TextAnchor::UpperCenter);
  RectTransform& hint = Below("Hint", header.GetTransform(), 72.0f, {WIDTH, 40.0f});
  MakeLabel(hint.GetTransform(), "Tab / 矢印 arrows / Enter", 30.0f, FAINT_INK);

  ButtonsSection(column.GetTransform());
  TextInputSection(column.GetTransform());
  ScrollSection(column.GetTransform());
  PageSection(column.GetTransform());
  stack.Rebuild();
}

}  // namespace tw

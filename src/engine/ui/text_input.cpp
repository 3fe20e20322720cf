/*
 * Edits one line of text held as code points in `chars`, with `value` as its UTF-8 copy and
 * `caret` as an index between code points. While the field is focused, Update passes the frame's
 * input to Edit, which changes the text through Insert and Erase. Refresh then rebuilds what is
 * seen from that state: the child Text, its sideways scroll, the caret bar and the composition's
 * underline. Refresh also switches the platform's text input on, while OnBlur and OnDisable switch
 * it off.
 */
#include "engine/ui/text_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace tw {

namespace {

constexpr double BLINK_SECONDS = 0.53;
// The composition's underline, under the baseline, in canvas units.
constexpr float UNDERLINE_HEIGHT = 3.0f;

// One line of printable text: line breaks, tabs and other control characters go.
std::u32string Printable(std::u32string_view text) {
  std::u32string out;
  for (char32_t c : text) {
    if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0)) continue;
    out.push_back(c);
  }
  return out;
}

// The bar hangs from the middle of its parent's left edge, so Refresh gives positions as distances
// from that edge. It starts inactive and ignores raycasts, leaving presses to the field.
UiImage& Bar(Transform& parent, const char* name, glm::vec4 color) {
  SceneObject& o = SceneObject::Create(name, &parent);
  auto& rect = o.AddComponent<RectTransform>();
  rect.SetAnchor({0.0f, 0.5f});
  UiImage& image = o.AddComponent<UiImage>();
  image.SetColor(color);
  image.raycastTarget = false;
  o.SetActive(false);
  return image;
}

}  // namespace

TextInput::TextInput(Text* text, Text* placeholder) : text(text), placeholder(placeholder) {}

void TextInput::Awake() {
  Text* t = text.Get();
  if (!t) return;
  // Markup and wrapping are off so that the laid-out glyphs match the code points one to one on a
  // single line, which CaretX relies on.
  t->richText = false;
  t->wrap = false;
  t->alignment = TextAnchor::MiddleLeft;
  t->raycastTarget = false;
  caretImage = &Bar(t->GetTransform(), "Caret", caretColor);
  underline = &Bar(t->GetTransform(), "Composition", t->GetColor());
  Refresh();
}

void TextInput::SetText(const std::string& newText) {
  std::u32string next = Printable(DecodeUtf8(newText));
  // The limit counts code points, not bytes: a limit of 3 cuts "abcd" to "abc".
  if (characterLimit > 0 && static_cast<int>(next.size()) > characterLimit) {
    next.resize(static_cast<size_t>(characterLimit));
  }
  caret = static_cast<int>(next.size());
  // The same text still moves the caret to the end but sends no event. Otherwise valueChanged goes
  // out before Refresh, so a handler reads the new value while the child Text still holds the old
  // one.
  if (next == chars) return;
  chars = std::move(next);
  value = EncodeUtf8(chars);
  valueChanged.OnNext(value);
  Refresh();
}

void TextInput::SetCaretPosition(int position) {
  caret = std::clamp(position, 0, static_cast<int>(chars.size()));
  Touched();
}

bool TextInput::CanFocus() const {
  return IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Object()) &&
         CanvasGroup::AllowsRaycasts(Object()) && CanvasGroup::AlphaOf(Object()) > 0.0f;
}

void TextInput::OnFocus() {
  if (focused) return;
  focused = true;
  composition = {};
  // No real caret rect equals -1, since Refresh keeps sizes at 1 or more, so each new focus makes
  // Refresh call StartTextInput.
  imeRect = glm::ivec4(-1);
  Touched();
  Refresh();
}

void TextInput::OnBlur() {
  if (!focused) return;
  // Cleared before Refresh, which may start the text input again for a focused field. The endEdit
  // event goes out last, when IsFocused is already false.
  focused = false;
  composition = {};
  Platform::I().StopTextInput();
  Refresh();
  endEdit.OnNext(value);
}

void TextInput::OnDisable() {
  // Ends the typing without an endEdit event; a later OnBlur finds `focused` false and returns at
  // once.
  if (!focused) return;
  focused = false;
  composition = {};
  Platform::I().StopTextInput();
}

bool TextInput::IsCaretShown() const {
  if (!focused || !composition.text.empty()) return false;
  const double t = Engine::I().GetTime().UnscaledTimeSinceStart() - blinkStart;
  // Shown for the first half of each 1.06 s cycle: 0.6 s after the last Touched the caret is
  // hidden, at 1.1 s it shows again.
  return std::fmod(t, 2.0 * BLINK_SECONDS) < BLINK_SECONDS;
}

void TextInput::Touched() {
  blinkStart = Engine::I().GetTime().UnscaledTimeSinceStart();
}

void TextInput::OnPointerDown(const PointerEventData& e) {
  Text* t = text.Get();
  // During a composition the laid-out glyphs include uncommitted text, so their indices don't
  // match `chars` and the press can't be mapped.
  if (!t || !focused || !composition.text.empty()) return;
  // The boundary between characters nearest to the press.
  const float x = t->Rect().ScreenToLocal(e.position).x;
  // With boundaries at 0, 10 and 25, a press at 16 is 16, 6 and 9 away and picks index 1. A tie
  // keeps the earlier boundary.
  int best = 0;
  float bestDistance = std::abs(CaretX(0) - x);
  for (int i = 1; i <= static_cast<int>(chars.size()); ++i) {
    const float d = std::abs(CaretX(i) - x);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  SetCaretPosition(best);
}

void TextInput::Insert(const std::u32string& typed) {
  std::u32string add = Printable(typed);
  if (characterLimit > 0) {
    // With a limit of 5 and 4 characters held, typing 3 keeps only the first. The floor of 0
    // covers text already longer than a limit lowered later.
    const int room = std::max(0, characterLimit - static_cast<int>(chars.size()));
    if (static_cast<int>(add.size()) > room) add.resize(static_cast<size_t>(room));
  }
  if (add.empty()) return;
  chars.insert(static_cast<size_t>(caret), add);
  caret += static_cast<int>(add.size());
  value = EncodeUtf8(chars);
  valueChanged.OnNext(value);
}

void TextInput::Erase(int from, int count) {
  // The range check makes Backspace at the start (from -1) and Delete at the end do nothing,
  // without an event.
  if (from < 0 || count <= 0 || from + count > static_cast<int>(chars.size())) return;
  chars.erase(static_cast<size_t>(from), static_cast<size_t>(count));
  caret = from;
  value = EncodeUtf8(chars);
  valueChanged.OnNext(value);
}

void TextInput::Edit(const Input& input) {
  // Committed text goes in before the keys are handled, so a Backspace in the same frame acts on
  // the text just typed.
  const std::u32string typed = DecodeUtf8(input.TypedText());
  if (!typed.empty()) {
    Insert(typed);
    Touched();
  }
  composition = input.Composition();
  // While the input method composes, the keys are its own.
  if (!composition.text.empty()) return;
  const int before = caret;
  const auto n = static_cast<int>(chars.size());
  if (input.GetKeyDownOrRepeat(Key::Backspace)) Erase(caret - 1, 1);
  if (input.GetKeyDownOrRepeat(Key::Delete)) Erase(caret, 1);
  if (input.GetKeyDownOrRepeat(Key::Left)) caret = std::max(0, caret - 1);
  if (input.GetKeyDownOrRepeat(Key::Right)) caret = std::min(n, caret + 1);
  if (input.GetKeyDown(Key::Home)) caret = 0;
  if (input.GetKeyDown(Key::End)) caret = static_cast<int>(chars.size());
  // `n` was counted before the erasing. With 3 characters and the caret at the end, Backspace and
  // Right in one frame leave 2 characters but put the caret at 3; this brings it back to 2.
  caret = std::clamp(caret, 0, static_cast<int>(chars.size()));
  // Delete leaves the caret where it is, so the erase keys are tested as well as the movement.
  if (caret != before || input.GetKeyDownOrRepeat(Key::Backspace) ||
      input.GetKeyDownOrRepeat(Key::Delete)) {
    Touched();
  }
  if (input.GetKeyDown(Key::Return)) {
    // Submitted goes out while the field is still focused. The focus is then given up through the
    // event system if it holds this object, otherwise by calling OnBlur directly.
    submitted.OnNext(value);
    if (EventSystem* events = EventSystem::Current();
        events && events->Focus().Focused() == &Object()) {
      events->Focus().Clear();
    } else {
      OnBlur();
    }
  }
}

// The x of the boundary before glyph `index`, in the child Text's own space. Past the last glyph
// it is that glyph's end: a last pen at 10 with an advance of 12 gives 22. With no glyphs it is
// the rect's left edge.
float TextInput::CaretX(int index) {
  Text* t = text.Get();
  if (!t) return 0.0f;
  const TextLayout& layout = t->Layout();
  const UiRect r = t->Rect().Rect();
  if (layout.glyphs.empty() || index <= 0) {
    return layout.glyphs.empty() ? r.min.x : layout.glyphs.front().pen.x;
  }
  const auto i = static_cast<size_t>(index);
  if (i < layout.glyphs.size()) return layout.glyphs[i].pen.x;
  const LaidGlyph& last = layout.glyphs.back();
  return last.pen.x + last.advance;
}

void TextInput::Update() {
  if (focused) Edit(Engine::I().GetInput());
  Refresh();
}

void TextInput::Refresh() {
  Text* t = text.Get();
  RectTransform* field = Object().GetComponent<RectTransform>();
  if (!t || !field) return;
  const std::u32string composing = DecodeUtf8(composition.text);
  // The composition is spliced into a copy, so `chars` and `value` hold committed text only: "ab"
  // with the caret at 1 and "xy" composing shows "axyb".
  std::u32string shown = chars;
  shown.insert(static_cast<size_t>(std::min<int>(caret, static_cast<int>(shown.size()))),
               composing);
  t->SetText(EncodeUtf8(shown));
  if (Text* p = placeholder.Get()) p->Object().SetActive(shown.empty());

  // The text runs along the field from its left padding, as wide as it needs.
  const float inner = std::max(0.0f, field->Size().x - 2.0f * padding);
  RectTransform& rect = t->Rect();
  // Anchored and pivoted at the field's left edge, so a change of width leaves the text's start in
  // place and only anchoredPosition scrolls it.
  rect.anchorMin = {0.0f, 0.0f};
  rect.anchorMax = {0.0f, 1.0f};
  rect.pivot = {0.0f, 0.5f};
  const float width = t->Layout().size.x + caretWidth;
  rect.sizeDelta = {std::max(inner, width), 0.0f};
  // While composing, the caret follows the input method's cursor inside the spliced text;
  // otherwise the clamp adds 0.
  const int caretIndex =
      caret + std::clamp(composition.cursor, 0, static_cast<int>(composing.size()));
  const UiRect local = rect.Rect();
  const float caretX = CaretX(caretIndex) - local.min.x;
  // Scrolls just far enough to show the caret: with inner 200, caretWidth 4 and caretX 250,
  // scrollX goes from 0 to 54 and the caret ends at the right edge. The clamp below pulls the text
  // back when erasing has made it shorter.
  if (caretX - scrollX > inner - caretWidth) scrollX = caretX - inner + caretWidth;
  if (caretX - scrollX < 0.0f) scrollX = caretX;
  scrollX = std::clamp(scrollX, 0.0f, std::max(0.0f, width - inner));
  rect.anchoredPosition = {padding - scrollX, 0.0f};

  const float height = t->fontSize * 1.1f;
  if (UiImage* c = caretImage.Get()) {
    c->Object().SetActive(IsCaretShown());
    c->SetColor(caretColor);
    c->Rect().sizeDelta = {caretWidth, height};
    c->Rect().anchoredPosition = {caretX + caretWidth * 0.5f, 0.0f};
  }
  if (UiImage* u = underline.Get()) {
    const bool composingNow = focused && !composing.empty();
    u->Object().SetActive(composingNow);
    if (composingNow) {
      // The composition starts at glyph `caret`, where it was spliced in, so these two boundaries
      // enclose it.
      const float from = CaretX(caret) - local.min.x;
      const float to = CaretX(caret + static_cast<int>(composing.size())) - local.min.x;
      u->Rect().sizeDelta = {std::max(0.0f, to - from), UNDERLINE_HEIGHT};
      u->Rect().anchoredPosition = {(from + to) * 0.5f, -height * 0.5f};
    }
  }
  // The input method's candidates keep clear of the caret.
  if (focused) {
    // Read after the bar has been placed, so the rect is this frame's. Whole numbers are compared,
    // so the platform is called only when the caret's rect really moves.
    const UiRect screen = caretImage.Get() ? caretImage->Rect().ScreenRect() : field->ScreenRect();
    const glm::ivec4 caretRect(glm::ivec2(screen.min), glm::max(glm::ivec2(screen.size), 1));
    if (caretRect != imeRect) {
      imeRect = caretRect;
      Platform::I().StartTextInput(caretRect);
    }
  }
}

}  // namespace tw

#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/input/input.h"
#include "engine/reactive/subject.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/focusable.h"
#include "engine/ui/pointer_event.h"

namespace tw {

class Text;
class UiImage;

// A one-line text field. A press or the keyboard focus starts typing: the system's text
// input is switched on, so input methods work (Japanese is composed in place, underlined,
// until it is committed). Backspace and Delete erase, Left, Right, Home and End move the
// caret, Enter submits and ends the editing, as do Escape and a press elsewhere.
//
// Put it on an object with a background graphic and a RectMask; `text` is a child Text it
// lays out along the field (moved sideways to keep the caret in view), `placeholder` an
// optional Text shown while the field is empty.
class TextInput : public Component, public IFocusable, public IPointerDownHandler {
 public:
  explicit TextInput(Text* text, Text* placeholder = nullptr);

  // Code points; 0: no limit.
  int characterLimit = 0;
  // Canvas units between the field's edges and the text.
  float padding = 16.0f;
  glm::vec4 caretColor{0.15f, 0.15f, 0.2f, 1.0f};
  float caretWidth = 4.0f;

  const std::string& GetText() const { return value; }
  // Cut to the limit, without control characters; the caret goes to the end.
  void SetText(const std::string& text);
  // Code points from the start.
  int CaretPosition() const { return caret; }
  void SetCaretPosition(int position);
  bool IsFocused() const { return focused; }
  const TextComposition& Composition() const { return composition; }
  // Whether the caret is drawn this frame (it blinks while the field is focused).
  bool IsCaretShown() const;

  Observable<std::string> OnValueChangedEvent() { return valueChanged.AsObservable(); }
  Observable<std::string> OnSubmitEvent() { return submitted.AsObservable(); }
  Observable<std::string> OnEndEditEvent() { return endEdit.AsObservable(); }

  bool CanFocus() const override;
  void OnFocus() override;
  void OnBlur() override;
  bool TakesKeyboard() const override { return true; }
  void OnPointerDown(const PointerEventData& e) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Edit(const Input& input);
  void Insert(const std::u32string& typed);
  void Erase(int from, int count);
  void Refresh();
  float CaretX(int index);
  void Touched();

  Ref<Text> text;
  Ref<Text> placeholder;
  Ref<UiImage> caretImage;
  Ref<UiImage> underline;
  std::u32string chars;
  std::string value;
  int caret = 0;
  TextComposition composition;
  bool focused = false;
  float scrollX = 0.0f;
  double blinkStart = 0.0;
  glm::ivec4 imeRect{-1};
  Subject<std::string> valueChanged;
  Subject<std::string> submitted;
  Subject<std::string> endEdit;
};

}  // namespace tw

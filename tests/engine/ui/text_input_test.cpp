/*
 * Drives a single-line text field through injected taps, keys, typed text and input-method
 * composition, then checks what it holds, shows and reports. The fixture builds the field and a
 * button on a canvas and records the field's three events in one list, so their order can be
 * compared across kinds. Each input helper queues its input and runs one frame, because the field
 * reacts during a frame and not at the injection. Typing needs focus first, which comes from a tap
 * or from Tab.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_fixture.h"

namespace tw {
namespace {

// A 600x100 field at the canvas centre with a placeholder, and a button below it.
class TextInputTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    UiImage& back = Image("field", {0, 0}, {600, 100});
    back.Object().AddComponent<RectMask>();
    text = &Rect("text", &back.GetTransform()).Object().AddComponent<Text>();
    placeholder = &Rect("placeholder", &back.GetTransform()).Object().AddComponent<Text>("名前");
    // The prefixes put on by the three handlers below tell the events apart once they share one
    // list.
    field = &back.Object().AddComponent<TextInput>(text, placeholder);
    subs.push_back(field->OnValueChangedEvent().Subscribe(
        [this](const std::string& v) { events.push_back("change " + v); }));
    subs.push_back(field->OnSubmitEvent().Subscribe(
        [this](const std::string& v) { events.push_back("submit " + v); }));
    subs.push_back(field->OnEndEditEvent().Subscribe(
        [this](const std::string& v) { events.push_back("end " + v); }));
    Image("ok", {0, -300}, {200, 100}).Object().AddComponent<Button>();
  }
  void Type(const std::string& utf8) {
    engine().GetInput().InjectText(utf8);
    Frames(1);
  }
  void Press(Key key) {
    engine().GetInput().InjectKeyTap(key);
    Frames(1);
  }
  void Compose(const std::string& utf8, int cursor) {
    engine().GetInput().InjectComposition({utf8, cursor});
    Frames(1);
  }

  Text* text = nullptr;
  Text* placeholder = nullptr;
  TextInput* field = nullptr;
  std::vector<Subscription> subs;
  std::vector<std::string> events;
};

TEST_F(TextInputTest, TypesOnlyOnceFocusedAndEditsAtTheCaret) {
  Type("ignored");
  EXPECT_EQ(field->GetText(), "");
  EXPECT_FALSE(platform.IsTextInputActive());
  EXPECT_TRUE(placeholder->Object().ActiveSelf());

  // The field covers 300 units either side of the centre and 50 above and below, so this tap lands
  // on it.
  Tap({0, 0});
  EXPECT_TRUE(field->IsFocused());
  EXPECT_TRUE(platform.IsTextInputActive());
  Type("Helo");
  EXPECT_FALSE(placeholder->Object().ActiveSelf());
  Press(Key::Left);
  Type("l");
  EXPECT_EQ(field->GetText(), "Hello");
  // Helo with the caret moved left from 4 to 3 takes the l there, and the caret steps past it to
  // 4.
  EXPECT_EQ(field->CaretPosition(), 4);
  Press(Key::Home);
  Press(Key::Delete);
  Press(Key::End);
  engine().GetInput().InjectKeyDown(Key::Backspace);
  Frames(1);
  engine().GetInput().InjectKeyRepeat(Key::Backspace);  // held: the system repeats it
  Frames(1);
  engine().GetInput().InjectKeyUp(Key::Backspace);
  Frames(1);
  EXPECT_EQ(field->GetText(), "el");
  // Line breaks and tabs have no place in one line.
  Type("a\nb\tc");
  EXPECT_EQ(field->GetText(), "elabc");
  EXPECT_EQ(text->GetText(), "elabc");
  EXPECT_EQ(events, (std::vector<std::string>{"change Helo", "change Hello", "change ello",
                                              "change ell", "change el", "change elabc"}));
}

TEST_F(TextInputTest, ComposedJapaneseShowsInPlaceUntilCommitted) {
  Tap({0, 0});
  Type("ID:");
  Compose("にほん", 3);
  EXPECT_EQ(field->GetText(), "ID:");
  EXPECT_EQ(text->GetText(), "ID:にほん");
  EXPECT_FALSE(field->IsCaretShown());
  // Keys belong to the input method while it composes.
  Press(Key::Backspace);
  Press(Key::Return);
  EXPECT_EQ(field->GetText(), "ID:");
  EXPECT_TRUE(field->IsFocused());
  Compose("日本", 2);
  // The committed text and the emptied composition arrive in the same frame, as when an input
  // method confirms. The text must then show once, not as committed and composed copies.
  engine().GetInput().InjectText("日本");
  engine().GetInput().InjectComposition({});
  Frames(1);
  EXPECT_EQ(field->GetText(), "ID:日本");
  EXPECT_EQ(text->GetText(), "ID:日本");
  // The caret counts characters, not bytes: three Latin letters and signs plus two kanji make 5,
  // though they take 9 bytes in UTF-8. Backspace likewise removes a whole kanji.
  EXPECT_EQ(field->CaretPosition(), 5);
  Press(Key::Backspace);
  EXPECT_EQ(field->GetText(), "ID:日");
}

TEST_F(TextInputTest, EnterSubmitsAndEscapeOrTabEndTheEditing) {
  struct Row {
    Key key;
    const char* last;
    const char* focusedAfter;
  };
  for (const Row row : {Row{.key = Key::Return, .last = "end 42", .focusedAfter = "-"},
                        Row{.key = Key::Escape, .last = "end 42", .focusedAfter = "-"},
                        Row{.key = Key::Tab, .last = "end 42", .focusedAfter = "ok"}}) {
    Tap({0, 0});
    field->SetText("42");
    // SetText comes before the clear, so the first event left in the list can only come from the
    // key press.
    events.clear();
    Press(row.key);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(platform.IsTextInputActive());
    // Stops here on an empty list, since front and back below need at least one element.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), row.last);
    // Return must report the submit before the end of editing; for Escape and Tab the first event
    // must not be a submit.
    EXPECT_EQ(events.front() == "submit 42", row.key == Key::Return);
    SceneObject* focused = eventSystem->Focus().Focused();
    EXPECT_EQ(focused ? focused->Name() : "-", row.focusedAfter);
    Tap({0, 700});  // nothing there: the focus goes
  }
}

TEST_F(TextInputTest, KeepsToItsLimitAndTakesTheKeysFromTheRest) {
  field->characterLimit = 5;
  // Tab reaches it like a button, and then the arrow keys are the caret's.
  Press(Key::Tab);
  ASSERT_TRUE(field->IsFocused());
  EXPECT_TRUE(EventSystem::KeyboardTaken());
  Type("abcdefg");
  EXPECT_EQ(field->GetText(), "abcde");
  Press(Key::Down);
  Press(Key::Left);
  EXPECT_TRUE(field->IsFocused());
  EXPECT_EQ(field->CaretPosition(), 4);
  // The limit holds for text set from code too, and counts characters: six go in, five stay.
  field->SetText("漢字かなカナ");
  EXPECT_EQ(field->GetText(), "漢字かなカ");
}

}  // namespace
}  // namespace tw

/*
 * Builds SDL_Event structs by hand, passes them to the platform's HandleEvent and reads the effect
 * back from an Input or from the platform itself. The fixture's helpers each fill one kind of
 * event, aimed at an offscreen window of 200 by 400. BeginFrame marks the line between frames, so
 * a test calls it wherever an edge such as a press or release must be over before the next check.
 * One test goes further: it queues events for the engine's pump and lets whole frames carry them
 * to a text field.
 */
#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/gl_support.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_image.h"
#include "platform/sdl/sdl_platform.h"

namespace tw {
namespace {

// What the SDL back end makes of the events the system sends.
class SdlEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With 200 by 400 the finger fractions used below come out as whole pixels.
    gl = std::make_unique<test::OffscreenGl>(glm::ivec2{200, 400});
    sdl = dynamic_cast<SdlPlatform*>(&gl->GetPlatform());
    ASSERT_NE(sdl, nullptr);
    input.BeginFrame();
  }
  // The scancode stays unknown unless a test gives one, so the mapping then rests on the keycode
  // alone.
  void Key(SDL_Keycode code, bool down, bool repeat = false,
           SDL_Scancode scan = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = scan;
    e.key.repeat = repeat ? 1 : 0;
    sdl->HandleEvent(e, input);
  }
  // x and y are fractions of the window, as SDL reports touches, not pixels. The touch device is
  // the same for all of them, so two fingers differ only by their finger id.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    sdl->HandleEvent(e, input);
  }
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union: motion and button events keep their position in different members, so
    // the one matching the type has to be filled.
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    sdl->HandleEvent(e, input);
  }
  void TextEvent(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds a fixed array, so the copy is bounded: longer text would be cut, not overrun
    // it.
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    sdl->HandleEvent(e, input);
  }
  // start is the caret counted in characters, not bytes: 2 stands after both characters of "にほ",
  // which take six bytes.
  void EditingEvent(const char* utf8, int start) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, utf8, sizeof(e.edit.text));
    e.edit.start = start;
    e.edit.length = 0;
    sdl->HandleEvent(e, input);
  }
  // Null when no pointer has that id, so a test asserts on it before the first read.
  const PointerState* Pointer(int id) const {
    for (const PointerState& p : input.Pointers()) {
      if (p.id == id) return &p;
    }
    return nullptr;
  }

  std::unique_ptr<test::OffscreenGl> gl;
  // Borrowed from gl, so it is valid only while gl lives.
  SdlPlatform* sdl = nullptr;
  Input input;
};

TEST_F(SdlEventsTest, GameKeysMapAndRepeatsAreIgnored) {
  struct Case {
    SDL_Keycode code;
    // Inside the fixture a plain Key finds the helper method, so the type needs its namespace.
    // Key::Left still works, because a name before :: is looked up without regard to functions.
    tw::Key key;
  };
  for (Case c : {Case{SDLK_LEFT, Key::Left},
                 Case{SDLK_RIGHT, Key::Right},
                 Case{SDLK_UP, Key::Up},
                 Case{SDLK_DOWN, Key::Down},
                 Case{SDLK_DELETE, Key::Delete},
                 Case{SDLK_BACKSPACE, Key::Backspace},
                 Case{SDLK_z, Key::Z},
                 Case{SDLK_r, Key::R},
                 Case{SDLK_a, Key::A},
                 Case{SDLK_w, Key::W},
                 Case{SDLK_s, Key::S},
                 Case{SDLK_d, Key::D},
                 Case{SDLK_LEFTBRACKET, Key::LeftBracket},
                 Case{SDLK_RIGHTBRACKET, Key::RightBracket},
                 Case{SDLK_LSHIFT, Key::LeftShift},
                 Case{SDLK_RSHIFT, Key::RightShift},
                 Case{SDLK_ESCAPE, Key::Escape},
                 Case{SDLK_AC_BACK, Key::Escape},
                 Case{SDLK_RETURN, Key::Return},
                 Case{SDLK_KP_ENTER, Key::Return},
                 Case{SDLK_SPACE, Key::Space},
                 Case{SDLK_TAB, Key::Tab},
                 Case{SDLK_HOME, Key::Home},
                 Case{SDLK_END, Key::End}}) {
    SCOPED_TRACE(SDL_GetKeyName(c.code));
    // Escape and Return each stand in two rows, so the first row's release must lie in an earlier
    // frame before the same key goes down again.
    input.BeginFrame();
    Key(c.code, true);
    EXPECT_TRUE(input.GetKeyDown(c.key));
    input.BeginFrame();
    // A repeat is a second SDL_KEYDOWN with the repeat flag set. It must not count as a new press,
    // yet the key stays held.
    Key(c.code, true, true);
    EXPECT_FALSE(input.GetKeyDown(c.key));
    EXPECT_TRUE(input.GetKey(c.key));
    EXPECT_TRUE(input.GetKeyDownOrRepeat(c.key));  // text editing reads the repeats
    // The release comes in the same frame as the repeat: the up edge shows and the hold ends at
    // once, with no new frame between.
    Key(c.code, false);
    EXPECT_TRUE(input.GetKeyUp(c.key));
    EXPECT_FALSE(input.GetKey(c.key));
  }
  // A layout whose bracket key types something else still steps stages.
  Key(SDLK_UNKNOWN, true, false, SDL_SCANCODE_RIGHTBRACKET);
  // The keycode was unknown, so only the scancode can have led to this key.
  EXPECT_TRUE(input.GetKeyDown(Key::RightBracket));
}

TEST_F(SdlEventsTest, TypedAndComposedTextReachTheInput) {
  // The window opens with typing off, so the game's keys never feed an input method.
  EXPECT_FALSE(sdl->IsTextInputActive());
  EditingEvent("にほ", 2);
  EXPECT_EQ(input.Composition(), (TextComposition{"にほ", 2}));
  TextEvent("日本");
  TextEvent("go");
  // Two commits in one frame are joined in order of arrival, the second not replacing the first.
  EXPECT_EQ(input.TypedText(), "日本go");
  EXPECT_TRUE(input.Composition().text.empty());  // committing ends the composition
  // Typed text lasts for one frame, so a reader has to take it before the next begins.
  input.BeginFrame();
  EXPECT_EQ(input.TypedText(), "");
}

// The whole way: SDL events through the platform, the engine's frame and the event system
// into a text field.
TEST_F(SdlEventsTest, AFieldTypesWhatTheSystemSends) {
  Engine::Reset();
  std::vector<SDL_Event> pending;
  // The events go into the Input the engine passes, not the fixture's own. The queue is emptied
  // after each delivery, or every later frame would send them again. The pump refers to a local of
  // this test, so it must not run after the test returns.
  Engine::I().SetEventPump([&](Input& in) {
    for (const SDL_Event& e : pending) sdl->HandleEvent(e, in);
    pending.clear();
  });
  SceneObject::Create("events").AddComponent<EventSystem>();
  SceneObject& root = SceneObject::Create("canvas");
  root.AddComponent<Canvas>();
  SceneObject& back = SceneObject::Create("field", &root.GetTransform());
  back.AddComponent<RectTransform>().sizeDelta = {800, 160};
  back.AddComponent<UiImage>();
  back.AddComponent<RectMask>();
  SceneObject& label = SceneObject::Create("text", &back.GetTransform());
  label.AddComponent<RectTransform>();
  TextInput& field = back.AddComponent<TextInput>(&label.AddComponent<Text>());
  // One event, one frame: a press and its release sent this way fall in different frames.
  auto send = [&](auto fill) {
    SDL_Event e{};
    fill(e);
    pending.push_back(e);
    Engine::I().RunFrames(1);
  };
  auto mouse = [&](Uint32 type) {
    send([&](SDL_Event& e) {
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = 100;  // the window's centre, where the field is
      e.button.y = 200;
    });
  };
  mouse(SDL_MOUSEBUTTONDOWN);
  mouse(SDL_MOUSEBUTTONUP);
  ASSERT_TRUE(field.IsFocused());
  // Nothing here calls the platform to start typing; focusing the field by the click has to do it.
  EXPECT_TRUE(sdl->IsTextInputActive());
  send([](SDL_Event& e) {
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "Tumble", sizeof(e.text.text));
  });
  send([](SDL_Event& e) {
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, "うぇるど", sizeof(e.edit.text));
    e.edit.start = 4;
  });
  // The composition is kept apart from the field's text until the system commits it.
  EXPECT_EQ(field.GetText(), "Tumble");
  EXPECT_EQ(field.Composition().text, "うぇるど");
  send([](SDL_Event& e) {
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "ウェルド", sizeof(e.text.text));
  });
  // The commit adds its own text after "Tumble"; the composed "うぇるど" leaves no trace in it.
  EXPECT_EQ(field.GetText(), "Tumbleウェルド");
  send([](SDL_Event& e) {
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
  });
  EXPECT_FALSE(field.IsFocused());
  // Return ends the edit, and typing must go off with the focus so later keys don't feed an input
  // method.
  EXPECT_FALSE(sdl->IsTextInputActive());
  Engine::Reset();
}

TEST_F(SdlEventsTest, FingersArePointersInWindowPixels) {
  // SDL's ids 77 and 91 become pointers 1 and 2 in order of landing. The positions scale by the
  // window: 0.5 * 200 = 100 and 0.25 * 400 = 100, then 0.1 * 200 = 20 and 0.9 * 400 = 360.
  Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
  Finger(SDL_FINGERDOWN, 91, 0.1f, 0.9f);
  const PointerState* first = Pointer(1);
  const PointerState* second = Pointer(2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->position, glm::vec2(100, 100));
  EXPECT_TRUE(first->wentDown);
  EXPECT_EQ(second->position, glm::vec2(20, 360));

  Finger(SDL_FINGERMOTION, 77, 0.25f, 0.5f);
  EXPECT_EQ(Pointer(1)->position, glm::vec2(50, 200));
  Finger(SDL_FINGERUP, 77, 0.25f, 0.5f);
  // A lifted finger stays in the list for the rest of its frame, so that the release can be seen.
  EXPECT_TRUE(Pointer(1)->wentUp);
  // A new finger takes the lifted one's id once it is gone.
  input.BeginFrame();
  // Id 1 is free again while finger 91 still holds 2, so the lowest free id is given out and the
  // other finger's doesn't shift.
  Finger(SDL_FINGERDOWN, 12, 0.0f, 0.0f);
  ASSERT_NE(Pointer(1), nullptr);
  EXPECT_TRUE(Pointer(1)->down);
  EXPECT_TRUE(Pointer(2)->down);
}

TEST_F(SdlEventsTest, MouseIsPointerZeroAndTouchCopiesAreDropped) {
  Mouse(SDL_MOUSEBUTTONDOWN, 30, 40);
  ASSERT_NE(Pointer(0), nullptr);
  EXPECT_TRUE(Pointer(0)->wentDown);
  Mouse(SDL_MOUSEMOTION, 35, 45);
  EXPECT_EQ(Pointer(0)->position, glm::vec2(35, 45));
  Mouse(SDL_MOUSEBUTTONUP, 35, 45);
  EXPECT_TRUE(Pointer(0)->wentUp);
  // Mouse events SDL makes up from a touch would count the finger twice.
  input.BeginFrame();
  Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);
  // Zero also shows that the mouse pointer released above has left the list with the new frame.
  EXPECT_EQ(input.Pointers().size(), 0u);
}

TEST_F(SdlEventsTest, CloseAndFocusLoss) {
  Key(SDLK_LEFT, true);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No SDL_KEYUP follows: the release checked next comes from the loss of focus alone.
  sdl->HandleEvent(focus, input);
  // Keys let go while another window had them must not stay held: the press still counts as
  // a tap in this frame, but the key is up from the next one on.
  EXPECT_TRUE(input.GetKeyUp(Key::Left));
  input.BeginFrame();
  EXPECT_FALSE(input.GetKey(Key::Left));
  EXPECT_FALSE(sdl->QuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  sdl->HandleEvent(quit, input);
  EXPECT_TRUE(sdl->QuitRequested());
}

TEST_F(SdlEventsTest, F11AndAltEnterToggleFullscreenAndReachNothingElse) {
  struct Case {
    const char* name;
    SDL_Keycode code;
    Uint16 mod;
  };
  for (Case c : {Case{"F11", SDLK_F11, KMOD_NONE}, Case{"Alt+Enter", SDLK_RETURN, KMOD_LALT},
                 Case{"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT}}) {
    SCOPED_TRACE(c.name);
    // Each chord is pressed twice, first into fullscreen and then out of it, so every row leaves a
    // window for the next one to start from.
    for (bool expected : {true, false}) {
      input.BeginFrame();
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = c.code;
      e.key.keysym.mod = c.mod;
      sdl->HandleEvent(e, input);
      EXPECT_EQ(sdl->IsFullscreen(), expected);
      // Held down, the key repeats: no second toggle.
      e.key.repeat = 1;
      sdl->HandleEvent(e, input);
      EXPECT_EQ(sdl->IsFullscreen(), expected);
      e.type = SDL_KEYUP;
      e.key.repeat = 0;
      sdl->HandleEvent(e, input);
      // Neither the press, the repeat nor the release of a chord may pass Return on to the game.
      EXPECT_FALSE(input.GetKeyDown(Key::Return));
    }
  }
  // Enter alone is the game's.
  Key(SDLK_RETURN, true);
  EXPECT_TRUE(input.GetKeyDown(Key::Return));
  EXPECT_FALSE(sdl->IsFullscreen());
}

TEST_F(SdlEventsTest, FocusAndMinimisingAreReported) {
  // The steps run in order on one platform, so each builds on the one before. The two flags are
  // separate: restoring ends the minimised state but leaves the window unfocused until focus is
  // gained.
  struct Step {
    Uint8 event;
    bool focused;
    bool minimized;
  };
  for (Step s :
       {Step{SDL_WINDOWEVENT_FOCUS_LOST, false, false},
        Step{SDL_WINDOWEVENT_MINIMIZED, false, true}, Step{SDL_WINDOWEVENT_RESTORED, false, false},
        Step{SDL_WINDOWEVENT_FOCUS_GAINED, true, false}}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = s.event;
    sdl->HandleEvent(e, input);
    // Uint8 would print as a character, so it is widened to show the event's number.
    EXPECT_EQ(sdl->IsFocused(), s.focused) << static_cast<int>(s.event);
    EXPECT_EQ(sdl->IsMinimized(), s.minimized) << static_cast<int>(s.event);
  }
}

}  // namespace
}  // namespace tw

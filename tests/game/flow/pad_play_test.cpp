/*
 * Plays the game scene through SDL game controller events and checks moves, undo, retry, settings,
 * paging and the pad glyphs. The helpers only queue events; nothing reaches the game until a frame
 * runs and the event pump installed during set-up lets the SDL back end read the queue. So a test
 * queues input, runs frames, then looks at the game state or at what its subscriptions recorded.
 * The number of frames between a press and its release decides whether both arrive in one frame or
 * in separate ones.
 */
#include <SDL.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/kit/pad_actions.h"
#include "common/kit/page_scroll_handler.h"
#include "engine/render/gl_support.h"
#include "engine/scene/euler.h"
#include "game/flow/camera_mover.h"
#include "game/flow/game_setting_canvas_controller.h"
#include "game/flow/game_ui_controller.h"
#include "game/input/input_controller.h"
#include "game/input/input_router.h"
#include "game/input/move_button_rotator.h"
#include "game/input/undo_button.h"
#include "game/model/direction.h"
#include "game/model/player_model.h"
#include "game/state/undo_manager.h"
#include "platform/sdl/sdl_platform.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

using State = GameStateHandler::GameState;

// The real game scene played with game controller events pushed into SDL's queue, read by
// the SDL back end as a real pad's would be.
class PadPlayTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    gl = std::make_unique<test::OffscreenGl>(glm::ivec2{540, 960});
    sdl = dynamic_cast<SdlPlatform*>(&gl->GetPlatform());
    ASSERT_NE(sdl, nullptr);
    // The queue belongs to the whole process, so whatever already waits in it would otherwise be
    // read in the first frames.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    engine().SetEventPump([this](Input& input) { sdl->PollEvents(input); });
    ASSERT_TRUE(
        BootGame({{{1, 2, 0}, {"##########\n##########", "....P.....\n.........F"}}}, {1, 2, 0}));
    ASSERT_GE(FramesUntilState(State::Play, 200), 0);
    Frames(2);
  }
  void TearDown() override {
    // The pump has to go before gl: it reads through sdl, which points at the platform obtained
    // from gl.
    engine().SetEventPump(nullptr);
    gl.reset();
    GameTest::TearDown();
  }

  static void Button(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // Sends both axes each time, so Stick(0, 0) fully recentres the stick. Scaling by 32767 keeps
  // 1.0 within Sint16; -0.8 becomes -26213, the fraction being cut off.
  static void Stick(float x, float y) {
    for (auto [axis, value] :
         {std::pair{SDL_CONTROLLER_AXIS_LEFTX, x}, std::pair{SDL_CONTROLLER_AXIS_LEFTY, y}}) {
      SDL_Event e{};
      e.type = SDL_CONTROLLERAXISMOTION;
      e.caxis.axis = static_cast<Uint8>(axis);
      e.caxis.value = static_cast<Sint16>(value * 32767.0f);
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
  }
  // Down in one frame, up in the next.
  void Press(Uint8 button) {
    Button(button, true);
    Frames(1);
    Button(button, false);
    Frames(1);
  }
  void UntilTurnEnds() {
    ASSERT_GE(FramesUntil([] { return !InputRouter::IsActionDoing(); }, 300), 0);
  }
  GridPos PlayerPos() { return ModelProvider::PlayerModel()->OriginalPlayerPos(); }
  // Turns the camera rig and the button panel by the same angle, so that the view and the
  // on-screen arrows keep agreeing.
  void Turn(float angle) {
    FindInLoadedScenes<CameraMover>()->GetTransform().SetRotation(EulerToQuat({0.0f, angle, 0.0f}));
    FindInLoadedScenes<MoveButtonRotator>()->Rotate(angle);
  }

  std::unique_ptr<test::OffscreenGl> gl;
  // Borrowed from gl, not owned; valid only while gl lives.
  SdlPlatform* sdl = nullptr;
};

TEST_F(PadPlayTest, TheDPadAndTheStickMoveTheWayTheViewShowsAndBUndoes) {
  struct MoveCase {
    const char* name;
    float turn;
    // Push and release are stored as callables so that their events are queued when the loop
    // reaches the case, not while the table is built.
    std::function<void()> push;
    std::function<void()> release;
    GridPos expected;
  };
  const MoveCase cases[] = {
      {.name = "d-pad right, unturned",
       .turn = 0,
       .push = [] { Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true); },
       .release = [] { Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false); },
       .expected = Direction::XPlus},
      {.name = "d-pad up, turned by 90",
       .turn = 90,
       .push = [] { Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true); },
       .release = [] { Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false); },
       .expected = Direction::XPlus},
      {.name = "stick left, unturned",
       .turn = 0,
       .push = [] { Stick(-0.9f, 0.1f); },
       .release = [] { Stick(0.0f, 0.0f); },
       .expected = Direction::XMinus},
      {.name = "stick up (SDL's y points down), turned by 270",
       .turn = 270,
       .push = [] { Stick(0.2f, -0.8f); },
       .release = [] { Stick(0.0f, 0.0f); },
       .expected = Direction::XMinus},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Turn(c.turn);
    Frames(40);  // at rest
    const GridPos before = PlayerPos();
    const int steps = UndoManager::StepCount();
    c.push();
    // One frame takes the press in and the next has it read as a move. That is far below the 0.3 s
    // wait before a held input repeats, so only one turn starts.
    Frames(2);
    c.release();
    ASSERT_TRUE(InputRouter::IsActionDoing());
    UntilTurnEnds();
    EXPECT_EQ(PlayerPos(), before + c.expected);
    // B takes it back.
    Frames(40);
    Press(SDL_CONTROLLER_BUTTON_B);
    Frames(5);
    // With the step and the position both taken back, each case starts from the same cell and the
    // moves do not add up across the floor.
    EXPECT_EQ(UndoManager::StepCount(), steps);
    EXPECT_EQ(PlayerPos(), before);
  }
}

TEST_F(PadPlayTest, APressAndReleaseWithinOneFrameCountsOnce) {
  std::vector<GridPos> moves;
  Subscription s =
      InputController::CurrentDirection().Subscribe([&](GridPos d) { moves.push_back(d); });
  // Both events are queued before a frame runs, so a single pump reads them. Looking only at the
  // button's state after the pump would miss the press.
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  Frames(10);
  EXPECT_EQ(moves, (std::vector<GridPos>{Direction::XPlus}));
  // A flick of the stick out and back between two frames, too.
  UntilTurnEnds();
  Frames(40);
  // Drops the d-pad's move, so the list then holds only what the flick causes.
  moves.clear();
  Stick(0.0f, 1.0f);
  Stick(0.0f, 0.0f);
  Frames(10);
  EXPECT_EQ(moves, (std::vector<GridPos>{Direction::ZMinus}));
}

TEST_F(PadPlayTest, YRetriesStartAsksForTheSettingsAndShouldersPage) {
  int retries = 0;
  Subscription r = GameStateHandler::OnRetryEvent().Subscribe([&] { ++retries; });
  Press(SDL_CONTROLLER_BUTTON_Y);
  EXPECT_EQ(retries, 1);
  // The retry restarts the stage, so play must be reached again before Start is pressed.
  EXPECT_GE(FramesUntilState(State::Play, 300), 0);

  int settings = 0;
  Subscription o = PadActions::OpenSettingsObservable().Subscribe([&] { ++settings; });
  Press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(settings, 1);
  GameUIController* ui = FindInLoadedScenes<GameUIController>();
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(ui->Instance(), nullptr) << "Start opens the settings panel";

  // B closes the panel over the stage; in the stage itself it undoes, so it is no "back".
  int backs = 0;
  Subscription b = PadActions::BackObservable().Subscribe([&] { ++backs; });
  Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(backs, 1);
  // The panel still exists while it hides; the frames that follow let it finish and the instance
  // become null.
  EXPECT_TRUE(ui->Instance()->IsHiding());
  Frames(20);
  EXPECT_EQ(ui->Instance(), nullptr);
  Press(SDL_CONTROLLER_BUTTON_B);
  // With no panel open, B adds no second "back", so the count stays at 1.
  EXPECT_EQ(backs, 1);

  // Three pages, starting at index 0: three presses to the right give 1, 2 and again 2, as paging
  // stops at the last page; one to the left then gives 1.
  PageScrollHandler::Initialize(3, 0);
  Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  EXPECT_EQ(PageScrollHandler::CurrentPageIndex().Value(), 2);
  Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  EXPECT_EQ(PageScrollHandler::CurrentPageIndex().Value(), 1);
  // The page state is static and would carry over into later tests.
  PageScrollHandler::ResetForTests();
}

TEST_F(PadPlayTest, GlyphsShowWhileAPadIsInUseAndPlugEventsOfUnknownPadsAreHarmless) {
  std::vector<SceneObject*> glyphs;
  Transform& undo = FindInLoadedScenes<UndoButton>()->GetTransform();
  // The settings button is looked up by name under the undo button's parent.
  for (Transform* button : {&undo, undo.Parent()->Find("SettingButton")}) {
    ASSERT_NE(button, nullptr);
    Transform* glyph = button->Find("PadGlyph");
    ASSERT_NE(glyph, nullptr) << button->Object().Name();
    glyphs.push_back(&glyph->Object());
  }
  for (SceneObject* g : glyphs) EXPECT_FALSE(g->ActiveSelf());
  Press(SDL_CONTROLLER_BUTTON_X);
  for (SceneObject* g : glyphs) EXPECT_TRUE(g->ActiveSelf());
  Tap(Key::Space);
  Frames(1);
  for (SceneObject* g : glyphs) EXPECT_FALSE(g->ActiveSelf());

  for (Uint32 type : {SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERDEVICEREMOVED}) {
    SDL_Event e{};
    e.type = type;
    e.cdevice.which = 77;  // no such device
    SDL_PushEvent(&e);
  }
  // Lets the pump read the queued plug events; play going on afterwards shows that the unknown
  // device id did no harm.
  Frames(2);
  EXPECT_EQ(GameStateHandler::Current(), State::Play);
}

}  // namespace
}  // namespace tw

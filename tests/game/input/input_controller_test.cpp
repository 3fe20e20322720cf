#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/development_mode.h"
#include "engine/scene/scene_object.h"
#include "game/input/input_controller.h"
#include "game/input/pc_input_listener.h"
#include "game/model/direction.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

constexpr GridPos X_PLUS = Direction::XPlus;
constexpr GridPos X_MINUS = Direction::XMinus;
constexpr GridPos Z_PLUS = Direction::ZPlus;
constexpr GridPos Z_MINUS = Direction::ZMinus;
constexpr GridPos NEUTRAL = Direction::Neutral;

// A keyboard-driven controller that notes the frame of every move and undo it emits.
class InputControllerTest : public test::EngineTest {
 protected:
  struct Emission {
    int frame;
    bool undo;
    GridPos direction;
  };

  void SetUp() override {
    EngineTest::SetUp();
    InputController::OnDebugMove(NEUTRAL);
    moves = InputController::CurrentDirection().Subscribe([this](const GridPos& d) {
      emissions.push_back({frame, false, d});
    });
    undos = InputController::UndoObservable().Subscribe([this] {
      emissions.push_back({frame, true, NEUTRAL});
    });
    SceneObject& object = SceneObject::Create("input");
    object.AddComponent<PCInputListener>();
    controller = &object.AddComponent<InputController>();
  }

  Input& input() { return engine().GetInput(); }
  // Advances one frame at a time so each emission knows its frame number (first is 1).
  void Step(int n) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      engine().Frame(STEP);
    }
  }
  std::vector<int> Frames() const {
    std::vector<int> out;
    for (const auto& e : emissions) out.push_back(e.frame);
    return out;
  }
  // Gaps between consecutive emissions, in frames.
  std::vector<int> Gaps() const {
    std::vector<int> out;
    for (size_t i = 1; i < emissions.size(); ++i) {
      out.push_back(emissions[i].frame - emissions[i - 1].frame);
    }
    return out;
  }

  int frame = 0;
  std::vector<Emission> emissions;
  Subscription moves;
  Subscription undos;
  InputController* controller = nullptr;
};

// A wait of w seconds takes round(w * 60) counting frames, then the next frame emits.
TEST_F(InputControllerTest, HeldMoveEmitsAtOnceThenRepeatsFasterDownToTheMinimum) {
  input().PressKey(Key::Right);
  Step(60);
  ASSERT_GE(emissions.size(), 6u);
  EXPECT_EQ(emissions[0].frame, 1);
  const std::vector<int> gaps = Gaps();
  // 0.3 s, 0.1 s, then 0.05 s for as long as the key is held.
  EXPECT_EQ(gaps[0], 19);
  EXPECT_EQ(gaps[1], 7);
  for (size_t i = 2; i < gaps.size(); ++i) EXPECT_EQ(gaps[i], 4) << "gap " << i;
  for (const auto& e : emissions) {
    EXPECT_FALSE(e.undo);
    EXPECT_EQ(e.direction, X_PLUS);
  }
  EXPECT_DOUBLE_EQ(controller->Throttle(), InputController::INPUT_THROTTLE_SEC_MIN);
}

TEST_F(InputControllerTest, ReleaseDuringAWaitReturnsToRest) {
  input().PressKey(Key::Left);
  Step(28);  // emissions at 1, 20, 27: a 0.05 s wait runs
  ASSERT_EQ(Frames(), (std::vector<int>{1, 20, 27}));
  input().ReleaseKey(Key::Left);
  Step(1);
  EXPECT_DOUBLE_EQ(controller->WaitTime(), 0.0);
  EXPECT_DOUBLE_EQ(controller->Throttle(), InputController::INPUT_THROTTLE_SEC_MAX);
  Step(10);
  emissions.clear();
  input().PressKey(Key::Left);
  Step(25);
  // At once, then a fresh 0.3 s wait.
  EXPECT_EQ(Frames(), (std::vector<int>{40, 59}));
}

TEST_F(InputControllerTest, ReleaseSeenWhenNoWaitRunsKeepsTheShortenedWait) {
  input().PressKey(Key::Up);
  Step(19);  // emitted at 1; the 0.3 s wait runs out at frame 19
  ASSERT_EQ(Frames(), (std::vector<int>{1}));
  input().ReleaseKey(Key::Up);
  Step(5);  // nothing to emit and no wait running: nothing changes
  EXPECT_EQ(emissions.size(), 1u);
  input().PressKey(Key::Up);
  Step(10);
  // At once, then 0.1 s rather than 0.3 s: the shortened throttle was kept.
  EXPECT_EQ(Frames(), (std::vector<int>{1, 25, 32}));
}

TEST_F(InputControllerTest, UndoWinsOverAMoveHeldInTheSameFrame) {
  input().PressKey(Key::Down);
  input().PressKey(Key::Z);
  Step(30);
  ASSERT_EQ(Frames(), (std::vector<int>{1, 20, 27}));
  for (const auto& e : emissions) EXPECT_TRUE(e.undo);
  // Letting go of undo while the move stays held keeps the rhythm going with moves.
  input().ReleaseKey(Key::Z);
  Step(4);
  ASSERT_EQ(emissions.size(), 4u);
  EXPECT_FALSE(emissions.back().undo);
  EXPECT_EQ(emissions.back().direction, Z_MINUS);
}

TEST_F(InputControllerTest, HeldUndoRepeatsLikeAMove) {
  input().PressKey(Key::Backspace);
  Step(40);
  EXPECT_EQ(Frames(), (std::vector<int>{1, 20, 27, 31, 35, 39}));
}

TEST_F(InputControllerTest, RepeatsOfTheSameDirectionNotifyEveryTime) {
  input().PressKey(Key::Right);
  Step(30);
  EXPECT_EQ(emissions.size(), 3u);
  EXPECT_EQ(InputController::CurrentDirectionValue(), X_PLUS);

  InputController::OnDebugMove(X_PLUS);
  InputController::OnDebugMove(X_PLUS);
  EXPECT_EQ(emissions.size(), 5u);
}

TEST_F(InputControllerTest, NewSubscriberDoesNotReceiveTheLastDirection) {
  InputController::OnDebugMove(Z_PLUS);
  int received = 0;
  Subscription late = InputController::CurrentDirection().Subscribe([&] { ++received; });
  EXPECT_EQ(received, 0);
  InputController::OnDebugMove(Z_PLUS);
  EXPECT_EQ(received, 1);
}

TEST_F(InputControllerTest, WithoutListenerNothingIsEmittedAndTheSceneIsNamed) {
  LogCapture log;
  SceneObject& bare = SceneObject::Create("bare");
  bare.AddComponent<InputController>();
  input().PressKey(Key::Right);
  Step(1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "IInputListenerが見つかりません: bare"));
  // Only the keyboard-driven controller emitted.
  EXPECT_EQ(emissions.size(), 1u);
}

TEST_F(InputControllerTest, KeyboardMoveKeysInPriorityOrder) {
  struct Case {
    std::vector<Key> held;
    GridPos expected;
  };
  const std::vector<Case> cases = {
      {{}, NEUTRAL},
      {{Key::Right}, X_PLUS},
      {{Key::Left}, X_MINUS},
      {{Key::Up}, Z_PLUS},
      {{Key::Down}, Z_MINUS},
      {{Key::Left, Key::Right}, X_PLUS},
      {{Key::Down, Key::Left}, X_MINUS},
      {{Key::Down, Key::Up}, Z_PLUS},
      {{Key::Down, Key::Up, Key::Left, Key::Right}, X_PLUS},
      {{Key::Z, Key::R}, NEUTRAL},
      // W, A, S, D as the arrows, after them.
      {{Key::D}, X_PLUS},
      {{Key::A}, X_MINUS},
      {{Key::W}, Z_PLUS},
      {{Key::S}, Z_MINUS},
      {{Key::W, Key::Left}, X_MINUS},
  };
  PCInputListener& listener = SceneObject::Create("keys").AddComponent<PCInputListener>();
  for (const auto& c : cases) {
    input().ReleaseAll();
    input().BeginFrame();  // each case is a frame of its own
    for (Key k : c.held) input().PressKey(k);
    EXPECT_EQ(listener.GetMoveInput(), c.expected) << "case with " << c.held.size() << " keys";
  }
  // In development mode A plays the solution, so the letters do not move.
  SetDevelopmentMode(true);
  for (Key k : {Key::W, Key::A, Key::S, Key::D}) {
    input().ReleaseAll();
    input().BeginFrame();
    input().PressKey(k);
    EXPECT_EQ(listener.GetMoveInput(), NEUTRAL) << static_cast<int>(k);
  }
  SetDevelopmentMode(false);
}

TEST_F(InputControllerTest, KeyboardUndoKeys) {
  PCInputListener& listener = SceneObject::Create("keys").AddComponent<PCInputListener>();
  for (Key k : {Key::Delete, Key::Backspace, Key::Z}) {
    input().ReleaseAll();
    input().BeginFrame();  // each case is a frame of its own
    input().PressKey(k);
    EXPECT_TRUE(listener.GetUndoInput());
  }
  for (Key k : {Key::R, Key::A, Key::Escape, Key::Right}) {
    input().ReleaseAll();
    input().BeginFrame();  // each case is a frame of its own
    input().PressKey(k);
    EXPECT_FALSE(listener.GetUndoInput());
  }
}

}  // namespace
}  // namespace tw

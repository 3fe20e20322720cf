/*
 * Simulated fingers press four move buttons and an undo button, and the tests check which
 * direction or undo request comes out. A touch reaches a button component, the listener reads the
 * buttons, and the input controller polls the listener and emits directions and undo events. Some
 * tests ask the listener directly, others look at what the controller emitted. The fixture
 * completes a turn as soon as its input arrives, so a held button can repeat, and it enters play
 * last because move buttons are inert outside that state.
 */
#include "game/input/mobile_input_listener.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_image.h"
#include "game/input/input_controller.h"
#include "game/input/input_router.h"
#include "game/input/move_button.h"
#include "game/input/undo_button.h"
#include "game/model/direction.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"

namespace tw {
namespace {

// The four move buttons in a cross and the undo button below, read by a listener next to an
// input controller, as in the game scene.
class MobileInputTest : public test::UiTest {
 protected:
  // The order is +X, -X, +Z, -Z. The names, the moves array and the expected directions are
  // matched by this index, so they must change together. Neighbours in the cross lie 200 apart on
  // both axes, more than the 150 side of a button, so one touch hits one button.
  static constexpr std::array<glm::vec2, 4> AT{glm::vec2(200.0f, 0.0f), glm::vec2(-200.0f, 0.0f),
                                               glm::vec2(0.0f, 200.0f), glm::vec2(0.0f, -200.0f)};
  static constexpr glm::vec2 UNDO_AT{0.0f, -600.0f};

  void SetUp() override {
    UiTest::SetUp();
    // Game state and undo records are reached through static calls and outlive a test, so they are
    // emptied before the components are made.
    GameStateHandler::ResetForTests();
    UndoManager::ClearRecords();
    SceneObject::Create("Router").AddComponent<InputRouter>();
    const char* names[] = {"XPlus", "XMinus", "ZPlus", "ZMinus"};
    for (size_t i = 0; i < 4; ++i) {
      UiImage& image = Image(names[i], AT[i], {150.0f, 150.0f});
      Button& b = image.Object().AddComponent<Button>();
      moves[i] = &image.Object().AddComponent<MoveButton>(&b);
    }
    UiImage& undoImage = Image("Undo", UNDO_AT, {150.0f, 150.0f});
    undoButton = &undoImage.Object().AddComponent<Button>();
    undoImage.Object().AddComponent<UndoButton>(undoButton);

    SceneObject& input = SceneObject::Create("Input");
    listener = &input.AddComponent<MobileInputListener>();
    listener->gameInputXPlusButton = &moves[0]->Object();
    listener->gameInputXMinusButton = &moves[1]->Object();
    listener->gameInputZPlusButton = &moves[2]->Object();
    listener->gameInputZMinusButton = &moves[3]->Object();
    listener->gameInputUndoButton = undoButton;
    input.AddComponent<InputController>();

    // The frame number is stored with the direction so that a test can measure the gaps between
    // emissions.
    emissions = InputController::CurrentDirection().Subscribe([this](const GridPos& d) {
      emitted.push_back({static_cast<int>(Engine::I().GetTime().FrameCount()), d});
    });
    undos = InputController::UndoObservable().Subscribe([this] { ++undoCount; });
    // Turns end at once: no turn pipeline here.
    turns = InputRouter::OnGameInput().Subscribe([] { InputRouter::OnActionComplete(); });
    GameStateHandler::OnLoad({1, 1, 0});
    GameStateHandler::OnPlay();
  }
  void TearDown() override {
    // The callbacks write to members of this fixture, so they are cut off before the rest is taken
    // down.
    emissions.Dispose();
    undos.Dispose();
    turns.Dispose();
    UiTest::TearDown();
    UndoManager::ClearRecords();
    GameStateHandler::ResetForTests();
  }

  struct Emission {
    int frame;
    GridPos direction;
  };
  std::array<MoveButton*, 4> moves{};
  Button* undoButton = nullptr;
  MobileInputListener* listener = nullptr;
  std::vector<Emission> emitted;
  int undoCount = 0;
  Subscription emissions;
  Subscription undos;
  Subscription turns;
};

TEST_F(MobileInputTest, EachButtonGivesItsDirectionWhateverThePanelTurn) {
  const GridPos expected[] = {Direction::XPlus, Direction::XMinus, Direction::ZPlus,
                              Direction::ZMinus};
  for (size_t i = 0; i < 4; ++i) {
    Down(AT[i]);
    Frames(1);
    EXPECT_EQ(listener->GetMoveInput(), expected[i]) << i;
    // The finger is lifted before the next button is tried; the neutral read shows that no
    // direction is left over.
    Up(AT[i]);
    Frames(1);
    EXPECT_EQ(listener->GetMoveInput(), Direction::Neutral) << i;
  }
}

TEST_F(MobileInputTest, TheEarlierButtonInTheOrderWins) {
  // The second argument numbers the finger, which lets three touches be down at once.
  Down(AT[3], 1);
  Down(AT[1], 2);
  Frames(1);
  EXPECT_EQ(listener->GetMoveInput(), Direction::XMinus);
  Down(AT[0], 3);
  Frames(1);
  EXPECT_EQ(listener->GetMoveInput(), Direction::XPlus);
  // With +X and -X lifted, -Z is read again although its finger has been down since the start.
  Up(AT[0], 3);
  Up(AT[1], 2);
  Frames(1);
  EXPECT_EQ(listener->GetMoveInput(), Direction::ZMinus);
}

TEST_F(MobileInputTest, AHeldButtonRepeatsWithTheInputRhythm) {
  Down(AT[2]);
  // The first four emissions span 19 + 7 + 4 = 30 frames, so 40 frames hold them with some to
  // spare.
  Frames(40);
  ASSERT_GE(emitted.size(), 4u);
  for (const Emission& e : emitted) EXPECT_EQ(e.direction, Direction::ZPlus);
  // From rest: at once, then waits of 0.3 s, 0.1 s and 0.05 s (counted in whole frames,
  // the next frame emits).
  EXPECT_EQ(emitted[1].frame - emitted[0].frame, 19);
  // The gaps fit 60 frames a second: 0.3 s is 18 frames and the next one emits, giving 19; 0.1 s
  // gives 6 + 1 and 0.05 s gives 3 + 1.
  EXPECT_EQ(emitted[2].frame - emitted[1].frame, 7);
  EXPECT_EQ(emitted[3].frame - emitted[2].frame, 4);
  EXPECT_TRUE(moves[2]->IsPressing());

  Up(AT[2]);
  Frames(1);
  const size_t count = emitted.size();
  // 30 frames are longer than the longest wait of 19, so a repeat still pending would show up
  // here.
  Frames(30);
  EXPECT_EQ(emitted.size(), count) << "nothing once released";
}

TEST_F(MobileInputTest, UndoOnlyWhileTheUndoButtonIsInteractable) {
  // With no step to undo the button is inert: pressing does nothing.
  Down(UNDO_AT);
  Frames(5);
  EXPECT_EQ(undoCount, 0);
  EXPECT_FALSE(listener->GetUndoInput());
  Up(UNDO_AT);
  Frames(1);

  // A record that does nothing is enough: the button cares that a closed step exists, not what it
  // reverses.
  UndoManager::AddRecord([] {});
  UndoManager::CompleteStep();
  ASSERT_TRUE(undoButton->Interactable());
  Down(UNDO_AT);
  Down(AT[0], 2);  // a move held with it loses to undo
  Frames(1);
  EXPECT_TRUE(listener->GetUndoInput());
  EXPECT_EQ(undoCount, 1);
  EXPECT_TRUE(emitted.empty());

  undoButton->SetInteractable(false);  // held, but no longer allowed
  // No frame runs in between, so the listener must check the button's interactable flag at the
  // moment of the read.
  EXPECT_FALSE(listener->GetUndoInput());
}

TEST_F(MobileInputTest, MissingButtonsAreReportedAndReadAsReleased) {
  LogCapture log;
  SceneObject& other = SceneObject::Create("Other");
  auto& broken = other.AddComponent<MobileInputListener>();
  // This object exists but has no press button on it, while the other three move fields and the
  // undo field stay null: 1 + 4 = 5 errors.
  broken.gameInputXPlusButton = &SceneObject::Create("NoButtonHere");
  EXPECT_EQ(broken.GetMoveInput(), Direction::Neutral);
  EXPECT_FALSE(broken.GetUndoInput());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "IPressButtonが見つかりません: NoButtonHere"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "buttonがnullです: gameInputUndoButton"));
  EXPECT_EQ(log.Count(LogLevel::Error), 5) << "the named object and four absent ones";
}

TEST_F(MobileInputTest, AButtonDestroyedAfterCachingIsNoLongerRead) {
  Down(AT[0]);
  Frames(1);
  ASSERT_EQ(listener->GetMoveInput(), Direction::XPlus);
  // The finger stays down, so the neutral read below can come only from the button being gone.
  moves[0]->Object().Destroy();
  Frames(1);
  EXPECT_EQ(listener->GetMoveInput(), Direction::Neutral);
}

}  // namespace
}  // namespace tw

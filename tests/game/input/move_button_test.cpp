/*
 * A move button is driven by simulated touches, and the tests check when it accepts a press, which
 * sprite it shows and when it vibrates. The touch goes to the Button, and the MoveButton beside it
 * turns it into the pressing flag, the picture and a rumble pulse. Game state decides whether the
 * button is interactable, and a running turn in the router makes it ignore new presses. The
 * fixture therefore needs a router and a stage in play before a touch can count.
 */
#include "game/input/move_button.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/services/vibration/vibration_controller.h"
#include "engine/platform/rumble.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_image.h"
#include "game/input/input_controller.h"
#include "game/input/input_router.h"
#include "game/model/direction.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"

namespace tw {
namespace {

// Receives the pulses in place of the device and keeps their lengths, so tests can check both how
// many came and how long they were.
class RecordingRumble : public Rumble {
 public:
  void Vibrate(int milliseconds) override { pulses.push_back(milliseconds); }
  std::vector<int> pulses;
};

// Both sprites have the same single white pixel. The tests compare the shared pointers, so it is
// the object that tells them apart, not the picture.
std::shared_ptr<Sprite> Plain(const char* name) {
  const uint8_t white[4] = {255, 255, 255, 255};
  return Sprite::FromRgba(1, 1, white, name);
}

// One move button in the middle of the screen, over a router, in a stage that is playing.
class MoveButtonTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameStateHandler::ResetForTests();
    UndoManager::ClearRecords();
    SetPlatformRumble(&rumble);
    VibrationController::Initialize();
    SceneObject::Create("Router").AddComponent<InputRouter>();
    UiImage& image = Image("XPlus", {0.0f, 0.0f}, {200.0f, 200.0f});
    button = &image.Object().AddComponent<Button>();
    moveButton = &image.Object().AddComponent<MoveButton>(button, defaultSprite, pressedSprite);
    this->image = &image;
    GameStateHandler::OnLoad({1, 1, 0});
    GameStateHandler::OnPlay();
  }
  void TearDown() override {
    UiTest::TearDown();
    // The recorder is a member of the fixture, so the global pointer to it is withdrawn before the
    // fixture goes.
    SetPlatformRumble(nullptr);
    GameStateHandler::ResetForTests();
  }

  // The debug move makes the router count a turn as running, and it stays so until the test calls
  // OnActionComplete, since no turn pipeline exists here. A failed ASSERT leaves only this helper;
  // the calling test carries on.
  void StartTurn() {
    InputController::OnDebugMove(Direction::XPlus);
    ASSERT_TRUE(InputRouter::IsActionDoing());
  }

  std::shared_ptr<Sprite> defaultSprite = Plain("default");
  std::shared_ptr<Sprite> pressedSprite = Plain("pressed");
  RecordingRumble rumble;
  Button* button = nullptr;
  MoveButton* moveButton = nullptr;
  UiImage* image = nullptr;
};

TEST_F(MoveButtonTest, InteractableOnlyInPlay) {
  struct Step {
    void (*enter)();
    bool interactable;
  };
  // The steps build on one another: each starts in the state the last one left, so their order
  // matters. Play is entered once from initialize and once from game over.
  const Step steps[] = {
      {[] { GameStateHandler::OnClear(); }, false},
      {[] {
         GameStateHandler::OnLoad({1, 2, 0});
       },
       false},
      {[] { GameStateHandler::OnInitialize(StageData{}); }, false},
      {[] { GameStateHandler::OnPlay(); }, true},
      {[] { GameStateHandler::OnGameOver(); }, false},
      {[] { GameStateHandler::OnPlay(); }, true},
  };
  EXPECT_TRUE(button->Interactable());
  EXPECT_EQ(image->GetSprite(), defaultSprite) << "the default picture shows from the start";
  for (const Step& s : steps) {
    s.enter();
    EXPECT_EQ(button->Interactable(), s.interactable)
        << GameStateHandler::StateName(GameStateHandler::Current());
  }
}

TEST_F(MoveButtonTest, PressShowsThePressedPictureAndVibratesOnce) {
  Down({0.0f, 0.0f});
  Frames(1);
  EXPECT_TRUE(moveButton->IsPressing());
  EXPECT_EQ(image->GetSprite(), pressedSprite);
  EXPECT_EQ(rumble.pulses, std::vector<int>{20}) << "the weakest pulse";
  // Holding on for ten frames must neither drop the press nor add a pulse; the count of one at the
  // end covers this.
  Frames(10);
  EXPECT_TRUE(moveButton->IsPressing()) << "held";
  Up({0.0f, 0.0f});
  Frames(1);
  EXPECT_FALSE(moveButton->IsPressing());
  EXPECT_EQ(image->GetSprite(), defaultSprite);
  EXPECT_EQ(rumble.pulses.size(), 1u);
}

// Whether a press counts is settled when the finger goes down. One that began during a turn stays
// ignored for as long as it is held, even after the turn ends.
TEST_F(MoveButtonTest, APressStartedDuringATurnIsIgnoredUntilPressedAgain) {
  StartTurn();
  Down({0.0f, 0.0f});
  Frames(1);
  EXPECT_FALSE(moveButton->IsPressing());
  EXPECT_EQ(image->GetSprite(), defaultSprite);
  EXPECT_TRUE(rumble.pulses.empty());

  InputRouter::OnActionComplete();  // the turn ends while the finger stays down
  // Several frames pass so that a press picked up late would be noticed.
  Frames(5);
  EXPECT_FALSE(moveButton->IsPressing()) << "still the same, ignored press";
  Up({0.0f, 0.0f});
  Frames(1);
  EXPECT_FALSE(moveButton->IsPressing());
  EXPECT_EQ(image->GetSprite(), defaultSprite);

  Frames(3);  // past the vibration rate limit
  Down({0.0f, 0.0f});
  Frames(1);
  EXPECT_TRUE(moveButton->IsPressing()) << "a new press after the turn counts";
  EXPECT_EQ(rumble.pulses.size(), 1u);
}

TEST_F(MoveButtonTest, AHeldButtonIsReleasedWhenItStopsBeingInteractable) {
  struct Case {
    const char* name;
    void (*leave)();
  };
  const Case cases[] = {
      {"clear", [] { GameStateHandler::OnClear(); }},
      {"game over", [] { GameStateHandler::OnGameOver(); }},
      {"load",
       [] {
         GameStateHandler::OnLoad({1, 1, 0});
       }},
  };
  for (const Case& c : cases) {
    // The previous case left play, so it is entered again before the button can take a press.
    GameStateHandler::OnPlay();
    Frames(1);
    Down({0.0f, 0.0f});
    Frames(1);
    ASSERT_TRUE(moveButton->IsPressing()) << c.name;
    // The finger is still down here, so the release comes from the state change and not from the
    // touch.
    c.leave();
    Frames(1);
    EXPECT_FALSE(moveButton->IsPressing()) << c.name;
    EXPECT_EQ(image->GetSprite(), defaultSprite) << c.name;
    // Lifting the finger gives the next case a fresh press to start from.
    Up({0.0f, 0.0f});
    Frames(3);
  }
}

TEST_F(MoveButtonTest, TheButtonOfAnotherObjectIsWatchedAndDestroyedSafely) {
  // The component may sit elsewhere than its button; when the button goes first, nothing
  // dangles.
  UiImage& other = Image("Other", {300.0f, 0.0f}, {100.0f, 100.0f});
  Button& otherButton = other.Object().AddComponent<Button>();
  SceneObject& holder = SceneObject::Create("Holder");
  // This one is given a button on a different object and no sprites, so it has to work without an
  // image of its own.
  MoveButton& remote = holder.AddComponent<MoveButton>(&otherButton);
  Down({300.0f, 0.0f});
  Frames(1);
  EXPECT_TRUE(remote.IsPressing());
  other.Object().Destroy();
  Frames(3);
  // With its button gone, the component reports input as disabled.
  EXPECT_FALSE(remote.IsInputEnabled());
  remote.Reload();  // no button: nothing to do
}

}  // namespace
}  // namespace tw

/*
 * The undo button must be interactable exactly when a closed step exists and the state is play or
 * game over. One test walks through states and undo history and checks the Button after each
 * action, and the other shows that a held press lasts until the finger lifts.
 */
#include "game/input/undo_button.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_image.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"

namespace tw {
namespace {

class UndoButtonTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameStateHandler::ResetForTests();
    UndoManager::ClearRecords();
    UiImage& image = Image("Undo", {0.0f, 0.0f}, {200.0f, 200.0f});
    button = &image.Object().AddComponent<Button>();
    // No button is passed in; the component works with the Button on its own object, which has
    // been added just before.
    undoButton = &image.Object().AddComponent<UndoButton>();
  }
  void TearDown() override {
    UiTest::TearDown();
    UndoManager::ClearRecords();
    GameStateHandler::ResetForTests();
  }
  // Static and without captures, so it fits the plain function pointers of the step table. The
  // record itself reverses nothing.
  static void RecordStep() {
    UndoManager::AddRecord([] {});
    UndoManager::CompleteStep();
  }

  Button* button = nullptr;
  UndoButton* undoButton = nullptr;
};

TEST_F(UndoButtonTest, InteractableWithAStepInPlayOrGameOver) {
  struct Step {
    const char* what;
    void (*act)();
    bool interactable;
  };
  // Each action continues from the state and history left by the one before, so rows cannot be
  // moved freely. No frame runs before the check, which means the button has to follow a change at
  // once.
  const Step steps[] = {
      {"load",
       [] {
         GameStateHandler::OnLoad({1, 1, 0});
       },
       false},
      {"initialize clears the history",
       [] {
         GameStateHandler::OnInitialize(StageData{});
         UndoManager::ClearRecords();
       },
       false},
      {"a step while the stage is shown", RecordStep, false},
      {"play with a step", [] { GameStateHandler::OnPlay(); }, true},
      {"undo of the only step", [] { UndoManager::Undo(); }, false},
      {"a new step in play", RecordStep, true},
      {"an open step does not count yet",
       [] {
         // The history is emptied first. Otherwise the step closed in the row above would keep the
         // button interactable and hide that an open step does not count.
         UndoManager::ClearRecords();
         UndoManager::AddRecord([] {});
       },
       false},
      {"closing it", [] { UndoManager::CompleteStep(); }, true},
      {"game over keeps it", [] { GameStateHandler::OnGameOver(); }, true},
      {"another step in game over", RecordStep, true},
      {"clear", [] { GameStateHandler::OnClear(); }, false},
      {"cleared", [] { GameStateHandler::OnCleared(); }, false},
      {"a step after the clear", RecordStep, false},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(button->Interactable(), s.interactable) << s.what;
  }
}

TEST_F(UndoButtonTest, HeldWhilePressedWhateverTheState) {
  Down({0.0f, 0.0f});
  Frames(1);
  EXPECT_TRUE(undoButton->IsPressing());
  button->SetInteractable(false);  // becoming inert does not release the press by itself
  Frames(1);
  EXPECT_TRUE(undoButton->IsPressing());
  Up({0.0f, 0.0f});
  Frames(1);
  EXPECT_FALSE(undoButton->IsPressing());
}

}  // namespace
}  // namespace tw

/*
 * Checks how the UI's opacity follows the game states. The tests send states through the static
 * GameStateHandler, step frames and read the CanvasGroup that shares its object with the
 * controller. Play fades the UI in, clear and end fade it out, and a stage start hides it without
 * a fade.
 */
#include "game/flow/ui_fade_controller.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "game/state/game_state_handler.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

class UIFadeTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameStateHandler::ResetForTests();
    SceneObject& ui = SceneObject::Create("GameUI");
    group = &ui.AddComponent<CanvasGroup>();
    ui.AddComponent<UIFadeController>();
  }
  void TearDown() override {
    EngineTest::TearDown();
    GameStateHandler::ResetForTests();
  }
  CanvasGroup* group = nullptr;
};

TEST_F(UIFadeTest, FadesFollowTheStates) {
  EXPECT_EQ(group->GetAlpha(), 0.0f) << "invisible from the start";
  struct Step {
    const char* what;
    void (*act)();
    int frames;
    float alphaBefore;  // one frame before the fade's end
    float alphaAfter;
  };
  // The steps run in order on one group: a fade-out needs the full alpha that the play step before
  // it left. Frame counts assume 60 frames a second, so 0.4 s is 24 frames.
  const Step steps[] = {
      {"play fades in over 0.4 s", [] { GameStateHandler::OnPlay(); }, 24, 0.99f, 1.0f},
      {"clear fades out over 0.2 s", [] { GameStateHandler::OnClear(); }, 12, 0.01f, 0.0f},
      {"play again", [] { GameStateHandler::OnPlay(); }, 24, 0.99f, 1.0f},
      {"end fades out over 0.1 s", [] { GameStateHandler::OnEnd(); }, 6, 0.05f, 0.0f},
  };
  for (const Step& s : steps) {
    s.act();
    Frames(s.frames - 1);
    // The target alpha tells the direction. For 0.99 the value one frame early must lie between
    // 0.89 and 1, which catches a fade that ends too soon.
    if (s.alphaAfter > 0.5f) {
      EXPECT_LT(group->GetAlpha(), 1.0f) << s.what;
      EXPECT_GT(group->GetAlpha(), s.alphaBefore - 0.1f) << s.what;
    } else {
      EXPECT_GT(group->GetAlpha(), 0.0f) << s.what;
      EXPECT_LT(group->GetAlpha(), s.alphaBefore + 0.1f) << s.what;
    }
    Frames(1);
    EXPECT_FLOAT_EQ(group->GetAlpha(), s.alphaAfter) << s.what;
  }
}

TEST_F(UIFadeTest, AStageStartHidesTheUIAtOnceAndStopsARunningFade) {
  GameStateHandler::OnPlay();
  Frames(10);
  ASSERT_GT(group->GetAlpha(), 0.3f);
  GameStateHandler::OnLoad({1, 1, 0});
  GameStateHandler::OnInitialize(StageData{});
  EXPECT_EQ(group->GetAlpha(), 0.0f);
  // Longer than the 14 frames the interrupted 24-frame fade had left.
  Frames(30);
  EXPECT_EQ(group->GetAlpha(), 0.0f) << "the fade-in does not come back";
}

}  // namespace
}  // namespace tw

/*
 * Loses small stages with one fatal turn and reads two alpha values back: that of the message's
 * canvas group and that of the material on the cube's Ghost child. One test follows the message
 * through game over, undo and retry, and the other compares two ways to die. Both alpha helpers
 * give -1 when their object is not found, so an absent object cannot pass for one faded out to 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "game/flow/game_over_message_view.h"
#include "game/input/input_router.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/player/player_block_controller.h"
#include "game/state/game_state_handler.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

using State = GameStateHandler::GameState;

// What a player sees when a stage is lost, through the real game scene: the line that says
// what to do, and what is left of the cube.
class GameOverPresentationTest : public test::GameTest {
 protected:
  bool Start(std::vector<std::string> layers) { return StartOnLayers(std::move(layers)); }
  // A failed assertion in here leaves only this helper, not the calling test, which is why the
  // tests assert the game state after each turn.
  void Turn(Key key) { ASSERT_TRUE(PlayTurn(key)); }
  float MessageAlpha() {
    GameOverMessageView* view = Find<GameOverMessageView>();
    return view ? view->GetComponent<CanvasGroup>()->GetAlpha() : -1.0f;
  }
  static float GhostAlpha() {
    auto* cube =
        dynamic_cast<PlayerBlockController*>(ModelProvider::PlayerModel()->OriginalPlayer());
    for (Transform* child : cube->KillEffect()->GetTransform().Children()) {
      if (child->Object().Name() != "Ghost") continue;
      return child->Object().GetComponent<MeshRenderer>()->GetMaterial().Color().a;
    }
    return -1.0f;
  }
};

TEST_F(GameOverPresentationTest, TheLineShowsOnGameOverAndGoesOnUndoAndOnRetry) {
  // The cube starts at x = 0 of a floor three cells wide, so a single turn to the left takes it
  // off the floor.
  ASSERT_TRUE(Start({"###\n###", "P..\n..."}));
  ASSERT_NE(Find<GameOverMessageView>(), nullptr);
  EXPECT_EQ(MessageAlpha(), 0.0f) << "hidden while playing";

  Turn(Key::Left);  // off the edge
  ASSERT_EQ(GameStateHandler::Current(), State::GameOver);
  Frames(30);
  EXPECT_FLOAT_EQ(MessageAlpha(), 1.0f);
  EXPECT_TRUE(Find<GameOverMessageView>()->IsShown());

  Tap(Key::Z);  // undo: play resumes
  Frames(20);
  EXPECT_EQ(GameStateHandler::Current(), State::Play);
  EXPECT_FLOAT_EQ(MessageAlpha(), 0.0f);

  Turn(Key::Left);
  ASSERT_EQ(GameStateHandler::Current(), State::GameOver);
  Frames(30);
  ASSERT_FLOAT_EQ(MessageAlpha(), 1.0f);
  Tap(Key::R);  // retry: the stage is built again without it
  ASSERT_GE(FramesUntilState(State::Initialize, 60), 0);
  // Checked as soon as the state is reached, with no frames allowed for a fade: the message has to
  // be gone by the time the stage is built again.
  EXPECT_EQ(MessageAlpha(), 0.0f);
  EXPECT_FALSE(Find<GameOverMessageView>()->IsShown());
  ASSERT_GE(FramesUntilState(State::Play, 200), 0);
  EXPECT_EQ(MessageAlpha(), 0.0f);
}

TEST_F(GameOverPresentationTest, AFallenCubeLeavesNoGhostButASpineKillLeavesAFaintMark) {
  struct Case {
    const char* name;
    std::vector<std::string> layers;
    Key fatal;
    bool markStays;
  };
  const Case cases[] = {
      {.name = "off the edge",
       .layers = {"###\n###", "P..\n..."},
       .fatal = Key::Left,
       .markStays = false},
      {.name = "onto a spine",
       .layers = {"#S#\n###", "P..\n..."},
       .fatal = Key::Right,
       .markStays = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases run inside one test, so the fixture's own set-up does not come between them and
    // the state is cleared by hand.
    Engine::Reset();
    ForgetProcessState();
    ASSERT_TRUE(Start(c.layers));
    Turn(c.fatal);
    ASSERT_EQ(GameStateHandler::Current(), State::GameOver);
    // Gives the kill effect time to settle before its final alpha is read.
    Frames(90);
    if (c.markStays) {
      EXPECT_GT(GhostAlpha(), 0.1f);
    } else {
      EXPECT_EQ(GhostAlpha(), 0.0f);
    }
  }
}

}  // namespace
}  // namespace tw

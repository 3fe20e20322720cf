/*
 * Checks the stage number text in the header: loading a stage through the static GameStateHandler
 * must rewrite the Text on the same object at once, with no frame in between. Sub-stage 0 adds no
 * suffix, 1 adds "-A" and 2 adds "-B", so {2, 3, 1} reads "Stage 2-3-A".
 */
#include "game/flow/stage_no_view.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "game/state/game_state_handler.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

class StageNoViewTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameStateHandler::ResetForTests();
  }
  void TearDown() override {
    EngineTest::TearDown();
    GameStateHandler::ResetForTests();
  }
};

TEST_F(StageNoViewTest, TheHeaderShowsEachLoadedStage) {
  SceneObject& header = SceneObject::Create("StageNo");
  Text& text = header.AddComponent<Text>("");
  header.AddComponent<StageNoView>();
  struct Case {
    IdSet id;
    const char* shown;
  };
  for (const Case& c : {Case{{1, 5, 0}, "Stage 1-5"}, Case{{2, 3, 1}, "Stage 2-3-A"},
                        Case{{12, 10, 2}, "Stage 12-10-B"}}) {
    GameStateHandler::OnLoad(c.id);
    EXPECT_EQ(text.GetText(), c.shown);
  }
}

}  // namespace
}  // namespace tw

/*
 * Checks what a cleared stage hands to the select scene and when that scene takes over. The plain
 * tests call GameQuiter::MakeClearArgument directly, with a small catalogue and with none. The
 * scene tests boot the game, raise OnClear and then OnCleared, and watch the scene loader and the
 * active scene: loading begins with the clear, but the change waits for a delay after OnCleared
 * that ends with the quitter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "common/services/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/scene/world.h"
#include "game/flow/game_quiter.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "game/state/game_state_handler.h"
#include "select/select_scene.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

using State = GameStateHandler::GameState;

// Group 1: main stages 1 to 4, stage 3 with two sub-stages.
std::vector<test::CatalogueStage> Stages() {
  std::vector<test::CatalogueStage> stages;
  for (IdSet id : {IdSet{1, 1, 0}, IdSet{1, 2, 0}, IdSet{1, 3, 0}, IdSet{1, 3, 1}, IdSet{1, 3, 2},
                   IdSet{1, 4, 0}}) {
    stages.push_back({id, {"###\n###", "P..\n..."}});
  }
  return stages;
}

class GameQuiterTest : public test::GameTest {
 protected:
  std::string ActiveSceneName() { return engine().GetWorld().ActiveScene().Name(); }
};

TEST_F(GameQuiterTest, AClearLeadsToTheNextStageWithTheSuccessorsNotYetCleared) {
  StageCatalogue catalogue = Catalogue(Stages());
  struct Case {
    const char* name;
    IdSet cleared;
    std::vector<IdSet> alreadyCleared;
    IdSet target;
    std::vector<IdSet> unlock;
  };
  // The target is the next main stage even from a sub-stage: {1, 3, 1} leads to {1, 4, 0} but
  // unlocks only {1, 3, 2}. Where both successors are open, the main stage is listed before the
  // sub-stage, and the vector comparison holds the code to that order.
  const Case cases[] = {
      {"first clear of a main stage", {1, 3, 0}, {}, {1, 4, 0}, {{1, 4, 0}, {1, 3, 1}}},
      {"again, both successors cleared",
       {1, 3, 0},
       {{1, 3, 0}, {1, 4, 0}, {1, 3, 1}},
       {1, 4, 0},
       {}},
      {"one successor cleared", {1, 3, 0}, {{1, 4, 0}}, {1, 4, 0}, {{1, 3, 1}}},
      {"a sub-stage", {1, 3, 1}, {}, {1, 4, 0}, {{1, 3, 2}}},
      {"the last sub-stage", {1, 3, 2}, {}, {1, 4, 0}, {}},
      {"the last main stage: a target that names no stage", {1, 4, 0}, {}, {1, 5, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list is shared by all cases. Without this, {1, 3, 1} added by the second case would
    // still count as cleared in the third, which expects it to be unlocked.
    ClearedStageIdList::Clear();
    for (const IdSet& id : c.alreadyCleared) ClearedStageIdList::Add(id);
    const SelectScene::Argument argument =
        GameQuiter::MakeClearArgument(c.cleared, catalogue.stages.get());
    EXPECT_FALSE(argument.IsGroupView);
    EXPECT_EQ(argument.TargetIdSet, std::optional<IdSet>(c.target));
    EXPECT_EQ(argument.UnlockIdSets, c.unlock);
  }
}

// The target comes from the id alone, {2, 1, 0} to {2, 2, 0}, while unlocks need the catalogue and
// stay empty.
TEST_F(GameQuiterTest, WithoutACatalogueItStillLeavesForTheNextStage) {
  LogCapture log;
  const SelectScene::Argument argument = GameQuiter::MakeClearArgument({2, 1, 0}, nullptr);
  EXPECT_FALSE(argument.IsGroupView);
  EXPECT_EQ(argument.TargetIdSet, std::optional<IdSet>(IdSet{2, 2, 0}));
  EXPECT_TRUE(argument.UnlockIdSets.empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// The real game scene on stage (1, 3, 0), with a quitter added to it.
class GameQuiterSceneTest : public GameQuiterTest {
 protected:
  void SetUp() override {
    GameQuiterTest::SetUp();
    ASSERT_TRUE(BootGame(Stages(), {1, 3, 0}));
    ASSERT_GE(FramesUntilState(State::Play, 200), 0);
    // The scene's own quitter once the scene has one.
    quiter = Find<GameQuiter>();
    if (!quiter) {
      quiter = &SceneObject::Create("GameQuiter")
                    .AddComponent<GameQuiter>(GameContent::Current()->stages);
    }
    // Gives a quitter added just now a frame to run before a test raises the clear.
    Frames(1);
  }
  GameQuiter* quiter = nullptr;
};

TEST_F(GameQuiterSceneTest, SelectLoadsDuringTheClearAndTakesOverOneSecondAfterCleared) {
  GameStateHandler::OnClear();
  // No frame has passed since OnClear, so the loading must have begun within that call.
  EXPECT_TRUE(SceneLoader::IsLoading());
  EXPECT_FALSE(SceneLoader::IsChangeSceneAllowed());
  // The clear animation may take as long as it likes: the select scene waits.
  Frames(120);
  // The 120 frames are twice the delay measured below, so a delay counted from OnClear instead of
  // OnCleared would show here.
  EXPECT_EQ(ActiveSceneName(), "Game");

  GameStateHandler::OnCleared();
  const int frames = FramesUntil([&] { return ActiveSceneName() == "Select"; }, 200);
  EXPECT_NEAR(frames, 60, 3);
  ASSERT_TRUE(SelectScene::LastArgument().has_value());
  const SelectScene::Argument& argument = *SelectScene::LastArgument();
  EXPECT_FALSE(argument.IsGroupView);
  EXPECT_EQ(argument.TargetIdSet, std::optional<IdSet>(IdSet{1, 4, 0}));
  EXPECT_EQ(argument.UnlockIdSets, (std::vector<IdSet>{{1, 4, 0}, {1, 3, 1}}));
  // The stage itself was recorded as cleared by the same clear.
  EXPECT_TRUE(ClearedStageIdList::Contains({1, 3, 0}));
}

TEST_F(GameQuiterSceneTest, APermissionStillPendingWhenTheQuitterGoesNeverComes) {
  GameStateHandler::OnClear();
  GameStateHandler::OnCleared();
  Frames(30);
  // Frame 30 is about halfway through the delay of some 60 frames, so the permission is still
  // pending; the 120 frames that follow run well past its end.
  quiter->Object().Destroy();
  Frames(120);
  EXPECT_FALSE(SceneLoader::IsChangeSceneAllowed());
  EXPECT_EQ(ActiveSceneName(), "Game");
}

}  // namespace
}  // namespace tw

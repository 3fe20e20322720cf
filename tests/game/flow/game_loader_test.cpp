/*
 * Checks what a stage load hands on: a named, expanded copy of the catalogue entry, or a change to
 * stage select when the id is not in the catalogue. The fixture registers two bare scenes, starts
 * the Game one at once and records the published stages in a list that the tests read. Loads begin
 * directly on the loader, by a retry, or by a scene change. Each test sets the time scale to 0.1
 * before a load, so reading 1.0 afterwards shows that the load put it back.
 */
#include <gtest/gtest.h>

#include "common/services/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/flow/game_loader.h"
#include "game/flow/game_scene.h"
#include "game/state/game_state_handler.h"
#include "select/select_scene.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

class GameLoaderTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    catalogue = Catalogue({
        {{1, 1, 0}, {"###\n###", "P.."}},
        {{1, 5, 0}, {"####\n####\n####", "..P.\n....\n...."}},
        {{1, 1, 1}, {"#P"}},
    });
    engine().GetScenes().Register(
        "Select", [](Scene&) { SceneObject::Create("SelectScene").AddComponent<SelectScene>(); });
    engine().GetScenes().Register("Game", [this](Scene&) {
      SceneObject& o = SceneObject::Create("GameScene");
      loader = &o.AddComponent<GameLoader>(catalogue.stages, catalogue.colors);
      o.AddComponent<GameScene>(loader);
      GameStateHandler::OnInitializeEvent()
          .Subscribe([this](const StageData& d) { published.push_back(d); })
          .AddTo(o);
    });
    engine().GetScenes().LoadImmediate("Game");
  }

  StageCatalogue catalogue;
  GameLoader* loader = nullptr;
  std::vector<StageData> published;
};

TEST_F(GameLoaderTest, PublishesANamedExpandedCopyWithItsColours) {
  engine().GetTime().SetTimeScale(0.1);
  loader->Load({{1, 5, 0}});
  EXPECT_EQ(engine().GetTime().TimeScale(), 1.0);
  ASSERT_EQ(published.size(), 1u);
  const StageData& copy = published[0];
  EXPECT_EQ(copy.name, "stageData_1-5");
  EXPECT_EQ(copy.idSet, (IdSet{1, 5, 0}));
  ASSERT_TRUE(copy.IsInitialized());
  const int m = copy.GetExpandNum();
  // The margin is added on both sides of each axis, so the size grows by twice the margin and the
  // spawn cell moves by it once. With a margin of 1, the authored 4 by 2 by 3 grid would become 6
  // by 4 by 5 and the spawn (2, 1, 0) would become (3, 2, 1).
  EXPECT_EQ(copy.GridSize(), (GridPos{4 + 2 * m, 2 + 2 * m, 3 + 2 * m}));
  EXPECT_EQ(copy.SpawnPos, (GridPos{2 + m, 1 + m, m}));
  ASSERT_NE(copy.ColorData, nullptr);
  EXPECT_EQ(copy.ColorData->idSet, (IdSet{1, 5, 0}));
  EXPECT_EQ(GameStateHandler::Current(), GameStateHandler::GameState::Initialize);

  // The catalogue entry must stay as authored, or the next load of the same stage would start from
  // cells that had already been moved.
  const StageData* authored = catalogue.stages->GetStageData({1, 5, 0});
  EXPECT_EQ(authored->SpawnPos, (GridPos{2, 1, 0}));
  EXPECT_FALSE(authored->IsInitialized());
  EXPECT_TRUE(authored->name.empty());
}

TEST_F(GameLoaderTest, EveryRetryPublishesAFreshCopyAtNormalSpeed) {
  loader->Load({{1, 1, 1}});
  for (int i = 0; i < 2; ++i) {
    GameStateHandler::OnPlay();
    engine().GetTime().SetTimeScale(0.1);
    GameStateHandler::OnRetry();
    Frames(2);
    EXPECT_EQ(engine().GetTime().TimeScale(), 1.0);
  }
  // One direct load plus two retries.
  ASSERT_EQ(published.size(), 3u);
  // Each copy was expanded once: the spawn cell moved by one margin, not by more.
  for (const StageData& copy : published) {
    // A third id number of 1 gives the suffix "-A"; the 0 in the test above gives none.
    EXPECT_EQ(copy.name, "stageData_1-1-A");
    EXPECT_EQ(copy.SpawnPos, (GridPos{1, 0, 0}) + GridPos(copy.GetExpandNum()));
  }
}

TEST_F(GameLoaderTest, MissingStageGoesToTheStageMapOnTheRecommendation) {
  // With 1-1 cleared, the recommendation expected below is 1-5, not the absent 1-9 that is asked
  // for.
  ClearedStageIdList::Add({1, 1, 0});
  engine().GetTime().SetTimeScale(0.1);
  LogCapture log;
  // Through the scene change, as stage select starts a stage.
  GameScene::ChangeScene({{1, 9, 0}});
  ASSERT_GE(
      FramesUntil(
          [] { return GameStateHandler::Current() == GameStateHandler::GameState::Loading; }, 10),
      0);
  EXPECT_EQ(engine().GetTime().TimeScale(), 1.0);
  EXPECT_TRUE(published.empty());
  EXPECT_EQ(GameStateHandler::Current(), GameStateHandler::GameState::Loading);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // Filled in by the waiting condition below, which holds only once the select scene exists and
  // has received its argument.
  SelectScene* select = nullptr;
  ASSERT_GE(
      FramesUntil(
          [&] { return (select = SelectScene::SceneBaseInScene()) && select->StartedWith(); }, 10),
      0);
  const SelectScene::Argument& argument = *select->StartedWith();
  EXPECT_FALSE(argument.IsGroupView);
  EXPECT_EQ(argument.TargetIdSet, (IdSet{1, 5, 0}));
  EXPECT_TRUE(argument.UnlockIdSets.empty());
  EXPECT_EQ(engine().GetScenes().ActiveSceneName(), "Select");
}

}  // namespace
}  // namespace tw

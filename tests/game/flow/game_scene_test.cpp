#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "common/kit/renderer_switch.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/input/input_router.h"
#include "game/model/player_model.h"
#include "game/model/stage_model.h"
#include "game/player/player_block_controller.h"
#include "game/stage/stage_unit_factory.h"
#include "game/state/game_state_handler.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

using State = GameStateHandler::GameState;

class GameSceneTest : public test::GameTest {
 protected:
  // A floor with a goal, a fusion block and one of every other kind.
  const std::vector<test::CatalogueStage> stages = {
      {{1, 1, 0}, {"####\n#>#G\n#LS#", "P..F\n....\no..."}, 10, 10},
      {{1, 2, 0}, {"##\n##", "P."}},
  };
};

TEST_F(GameSceneTest, PlayBeginsWhenThePlayerHasPoppedIn) {
  ASSERT_TRUE(BootGame(stages, {1, 1, 0}));
  auto* cube = dynamic_cast<PlayerBlockController*>(ModelProvider::PlayerModel()->OriginalPlayer());
  ASSERT_NE(cube, nullptr);
  // 1.34 s at 60 frames a second, one frame of slack.
  const int frames = FramesUntilState(State::Play, 200);
  EXPECT_GE(frames, 80);
  EXPECT_LE(frames, 81);
  EXPECT_TRUE(cube->MeshRenderer()->IsOn());
  EXPECT_EQ(glm::ivec3(glm::round(cube->GetTransform().Position())),
            ModelProvider::PlayerModel()->OriginalPlayerPos());
}

TEST_F(GameSceneTest, ArrowKeysDoNothingUntilPlayBegins) {
  ASSERT_TRUE(BootGame(stages, {1, 1, 0}));
  DropTutorials();
  const GridPos spawn = ModelProvider::PlayerModel()->OriginalPlayerPos();
  KeyDown(Key::Right);
  Frames(30);
  KeyUp(Key::Right);
  Frames(1);
  EXPECT_FALSE(InputRouter::IsActionDoing());
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), spawn);
  ASSERT_GE(FramesUntilState(State::Play), 0);
  Tap(Key::Right);
  EXPECT_TRUE(InputRouter::IsActionDoing());
}

TEST_F(GameSceneTest, RetriesReuseThePooledObjects) {
  ASSERT_TRUE(BootGame(stages, {1, 1, 0}));
  ASSERT_GE(FramesUntilState(State::Play), 0);
  StageUnitFactory* factory = Find<StageUnitFactory>();
  ASSERT_NE(factory, nullptr);
  std::map<BlockType, int> pools;
  for (const auto& [type, pool] : factory->BlockPools())
    pools[type] = factory->BlockPoolCount(type);
  EXPECT_EQ(pools[BlockType::NormalBlock], 8);
  const int objects = engine().GetWorld().ObjectCount();
  for (int retry = 0; retry < 5; ++retry) {
    GameStateHandler::OnRetry();
    ASSERT_GE(FramesUntilState(State::Play), 0) << "retry " << retry;
  }
  for (const auto& [type, count] : pools) {
    EXPECT_EQ(factory->BlockPoolCount(type), count) << BlockTypeName(type);
  }
  // Every solid block of the floor but the fusion block stands on one.
  EXPECT_EQ(factory->BottomBlockPoolCount(BottomBlockType::Shadow), 12);
  EXPECT_EQ(factory->StageEffectPoolCount(StageEffectType::Soda), 1);
  EXPECT_EQ(engine().GetWorld().ObjectCount(), objects);
}

// The switched parts of the stage's blocks, block by block as they rise (scan order).
std::vector<MeshRenderer*> StageParts() {
  std::vector<MeshRenderer*> parts;
  ModelProvider::StageModel()->ForEachBlock([&](const GridPos&, BlockBaseController* block) {
    for (RendererSwitch* s : block->Object().GetComponentsInChildren<RendererSwitch>(true)) {
      if (auto* r = s->GetComponent<MeshRenderer>()) parts.push_back(r);
    }
    return true;
  });
  return parts;
}

// A retry rebuilds the stage in one frame and starts its rise in the same frame, so no
// picture is ever drawn of the blocks waiting below their cells; and they are drawn in the
// order they rise, with the blocks a retry keeps as they are among those it makes again.
TEST_F(GameSceneTest, ARetriedStageIsHiddenUntilItsRiseStartsThenDrawnInRisingOrder) {
  ASSERT_TRUE(BootGame(stages, {1, 1, 0}));
  ASSERT_GE(FramesUntilState(State::Play), 0);
  for (int retry = 0; retry < 2; ++retry) {
    bool built = false;
    int drawnWhenBuilt = -1;
    Subscription seen = GameStateHandler::OnInitializeEvent().Subscribe([&](const StageData&) {
      built = true;
      drawnWhenBuilt = 0;
      for (MeshRenderer* r : StageParts()) drawnWhenBuilt += r->IsDrawn();
    });
    GameStateHandler::OnRetry();
    ASSERT_GE(FramesUntil([&] { return built; }, 10), 0);
    seen.Dispose();
    EXPECT_EQ(drawnWhenBuilt, 0) << "retry " << retry;

    // At the end of the frame that built it, as the renderer finds it.
    const std::vector<MeshRenderer*> parts = StageParts();
    std::vector<MeshRenderer*> rising;
    for (MeshRenderer* r : parts) {
      EXPECT_EQ(r->IsDrawn(), r->Object().ActiveInHierarchy()) << r->Object().Name();
      if (r->IsDrawn()) rising.push_back(r);
    }
    std::vector<MeshRenderer*> drawn;
    for (MeshRenderer* r : MeshRenderer::Visible()) {
      if (r->IsDrawn() && std::find(parts.begin(), parts.end(), r) != parts.end()) {
        drawn.push_back(r);
      }
    }
    EXPECT_EQ(drawn, rising) << "retry " << retry;
    ASSERT_GE(FramesUntilState(State::Play), 0);
  }
}

}  // namespace
}  // namespace tw

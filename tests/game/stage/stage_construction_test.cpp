#include <gtest/gtest.h>

#include <map>

#include "engine/core/log.h"
#include "engine/scene/euler.h"
#include "engine/scene/scene_object.h"
#include "game/model/block_base_controller.h"
#include "game/model/model_provider.h"
#include "game/model/stage_model.h"
#include "game/stage/stage_creator.h"
#include "game/stage/stage_manager.h"
#include "game/stage/stage_shower.h"
#include "game/stage/stage_unit_factory.h"
#include "game/state/game_state_handler.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

// Records what the builder and the display ask of it.
class ProbeBlock : public BlockBaseController {
 public:
  void Initialize(GridPos pos) override {
    initializedAt = pos;
    ++initializeCount;
  }
  void Show(float delay, std::function<void()> onComplete) override {
    showDelays.push_back(delay);
    if (onComplete) onComplete();
  }
  void Hide(float) override {}
  bool StaysActiveWhenRebuilt() const override { return stays; }

  GridPos initializedAt{-1};
  bool stays = false;
  int enables = 0;
  int disables = 0;
  int initializeCount = 0;
  std::vector<float> showDelays;

 protected:
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

class StageConstructionTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto blockTemplate = [this](BlockType type, bool needBottom) {
      return BlockPrefabData{type, [this, type, needBottom]() -> SceneObject& {
                               ++made[static_cast<int>(type)];
                               SceneObject& o = SceneObject::Create(BlockTypeName(type));
                               auto& block = o.AddComponent<ProbeBlock>();
                               block.SetBlockData({true, needBottom});
                               block.stays = type == BlockType::NormalBlock && normalBlocksStay;
                               return o;
                             }};
    };
    auto plain = [this](int key, const char* name) {
      return [this, key, name]() -> SceneObject& {
        ++made[key];
        return SceneObject::Create(name);
      };
    };
    auto blocks = std::make_shared<BlockPrefabDataHolder>(std::vector{
        blockTemplate(BlockType::NormalBlock, true), blockTemplate(BlockType::GoalBlock, false),
        blockTemplate(BlockType::FusionBlock, false)});
    auto bottoms = std::make_shared<BottomBlockPrefabDataHolder>(
        std::vector{BottomBlockPrefabData{BottomBlockType::Shadow, plain(-10, "Shadow")}});
    auto effects = std::make_shared<StageEffectPrefabDataHolder>(
        std::vector{StageEffectPrefabData{StageEffectType::Soda, plain(-20, "Soda")}});

    SceneObject& root = SceneObject::Create("StageManager");
    auto& blockParent = SceneObject::Create("BlockParent", &root.GetTransform());
    auto& bottomParent = SceneObject::Create("BottomBlockParent", &root.GetTransform());
    auto& effectParent = SceneObject::Create("EffectParent", &root.GetTransform());
    // Parents that are not at the origin: blocks still land on their cells in the world.
    root.GetTransform().SetPosition({0.5f, 0.0f, 0.0f});
    blockParent.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    blockParentTransform = &blockParent.GetTransform();
    factory = &root.AddComponent<StageUnitFactory>(blocks, bottoms, effects);
    creator = &root.AddComponent<StageCreator>(factory, &blockParent.GetTransform(),
                                               &bottomParent.GetTransform(),
                                               &effectParent.GetTransform());
    shower = &root.AddComponent<StageShower>();
    SceneObject& playerObject = SceneObject::Create("Player");
    player = &playerObject.AddComponent<ProbeBlock>();
    manager = &root.AddComponent<StageManager>(
        shower, [this](const StageData& d) -> BlockBaseController* {
          player->GetTransform().SetPosition(glm::vec3(d.SpawnPos));
          return player;
        });
  }

  // The expanded copy the loader would publish.
  StageData Stage(const test::CatalogueStage& s) {
    StageCatalogue c = Catalogue({s});
    StageData copy = *c.stages->GetStageData(s.id);
    copy.Initialize();
    return copy;
  }
  std::vector<ProbeBlock*> Pool(BlockType type) const {
    std::vector<ProbeBlock*> blocks;
    for (const auto& ref : factory->BlockPools().at(type).Entries())
      blocks.push_back(static_cast<ProbeBlock*>(ref.Get()));
    return blocks;
  }
  int Inactive(BlockType type) const {
    int n = 0;
    for (const auto& ref : factory->BlockPools().at(type).Entries())
      n += ref && !ref->Object().ActiveSelf();
    return n;
  }

  std::map<int, int> made;
  bool normalBlocksStay = false;  // the plain kind's template makes blocks that may stay
  StageUnitFactory* factory = nullptr;
  StageCreator* creator = nullptr;
  StageShower* shower = nullptr;
  StageManager* manager = nullptr;
  ProbeBlock* player = nullptr;
  Transform* blockParentTransform = nullptr;
};

TEST_F(StageConstructionTest, RetryingReusesEveryPooledObject) {
  const StageData stage = Stage({{1, 1, 0}, {"###\n#G#", "P..\n..F"}, 10, 10});
  std::vector<BlockBaseController*> first;
  for (int retry = 0; retry < 6; ++retry) {
    BlockGrid grid = creator->CreateStage(stage);
    std::vector<BlockBaseController*> blocks;
    const GridPos size = grid.Size();
    for (int y = 0; y < size.y; ++y)
      for (int z = 0; z < size.z; ++z)
        for (int x = 0; x < size.x; ++x)
          if (auto* b = grid.Get({x, y, z})) blocks.push_back(b);
    ASSERT_EQ(blocks.size(), 7u);
    if (retry == 0) first = blocks;
    EXPECT_EQ(blocks, first) << "retry " << retry << " used other objects";
  }
  EXPECT_EQ(made[static_cast<int>(BlockType::NormalBlock)], 5);
  EXPECT_EQ(made[static_cast<int>(BlockType::GoalBlock)], 1);
  EXPECT_EQ(made[static_cast<int>(BlockType::FusionBlock)], 1);
  EXPECT_EQ(made[-10], 5) << "one bottom piece per lowest-layer block that needs one";
  EXPECT_EQ(made[-20], 1);
  EXPECT_EQ(factory->BlockPoolCount(BlockType::NormalBlock), 5);
  EXPECT_EQ(factory->ActiveObjectCount(), 7 + 5 + 1);
}

TEST_F(StageConstructionTest, SmallerStageReactivatesOnlyWhatItNeeds) {
  creator->CreateStage(Stage({{1, 1, 0}, {"#####", "P...."}}));
  creator->CreateStage(Stage({{1, 2, 0}, {"##", "P."}}));
  EXPECT_EQ(factory->BlockPoolCount(BlockType::NormalBlock), 5);
  EXPECT_EQ(Inactive(BlockType::NormalBlock), 3);
  // The two in use are the first two of the pool, placed on the new stage's cells.
  const auto& pool = factory->BlockPools().at(BlockType::NormalBlock).Entries();
  const int m = 2;
  EXPECT_EQ(static_cast<ProbeBlock*>(pool[0].Get())->initializedAt, (GridPos{m, m, m}));
  EXPECT_EQ(static_cast<ProbeBlock*>(pool[1].Get())->initializedAt, (GridPos{m + 1, m, m}));
}

// A rebuild takes the blocks that may stay as they are, never switched off and on, while the
// other kinds are; one switched off meanwhile comes back on, and those a smaller stage leaves
// over are switched off once it is built.
TEST_F(StageConstructionTest, BlocksThatMayStayAreTakenAgainWithoutSwitchingThemOffAndOn) {
  normalBlocksStay = true;
  const StageData stage = Stage({{1, 1, 0}, {"###\n#G#", "P..\n..F"}});
  creator->CreateStage(stage);
  const std::vector<ProbeBlock*> normal = Pool(BlockType::NormalBlock);
  ASSERT_EQ(normal.size(), 5u);
  ProbeBlock* goal = Pool(BlockType::GoalBlock).at(0);
  normal[2]->Object().SetActive(false);

  BlockGrid grid = creator->CreateStage(stage);
  EXPECT_EQ(made[static_cast<int>(BlockType::NormalBlock)], 5);
  EXPECT_EQ(Pool(BlockType::NormalBlock), normal);
  for (size_t i = 0; i < normal.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "block " << i);
    EXPECT_TRUE(normal[i]->Object().ActiveSelf());
    EXPECT_EQ(normal[i]->enables, i == 2 ? 2 : 1);
    EXPECT_EQ(normal[i]->disables, i == 2 ? 1 : 0);
    EXPECT_EQ(normal[i]->initializeCount, 2);
  }
  EXPECT_EQ(goal->enables, 2) << "a kind that may not stay is switched off and on";
  EXPECT_EQ(goal->disables, 1);
  EXPECT_EQ(factory->ActiveObjectCount(), 7 + 5) << "blocks and bottom pieces";

  creator->CreateStage(Stage({{1, 1, 0}, {"##", "P."}}));
  EXPECT_EQ(Inactive(BlockType::NormalBlock), 3);
  EXPECT_FALSE(goal->Object().ActiveSelf());
  for (size_t i = 0; i < normal.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "block " << i);
    EXPECT_EQ(normal[i]->Object().ActiveSelf(), i < 2);
    EXPECT_EQ(normal[i]->disables, i < 2 ? 0 : (i == 2 ? 2 : 1));
  }
  EXPECT_EQ(factory->ActiveObjectCount(), 2 + 2);
}

// Blocks are handed out first made first, a destroyed one is replaced by a new one at the
// end of its pool, and a larger stage takes the whole pool before it makes more.
TEST_F(StageConstructionTest, PoolsHandOutTheirObjectsFirstMadeFirst) {
  const StageData four = Stage({{1, 1, 0}, {"####", "P..."}});
  creator->CreateStage(four);
  const auto& pool = factory->BlockPools().at(BlockType::NormalBlock).Entries();
  std::vector<BlockBaseController*> firstMade;
  for (const auto& ref : pool) firstMade.push_back(ref.Get());
  ASSERT_EQ(firstMade.size(), 4u);
  firstMade[1]->Object().Destroy();
  Frames(1);

  BlockGrid grid = creator->CreateStage(Stage({{1, 1, 0}, {"######", "P....."}}));
  const int m = 2;
  std::vector<BlockBaseController*> cells;
  for (int x = 0; x < 6; ++x) cells.push_back(grid.Get({m + x, m, m}));
  EXPECT_EQ(made[static_cast<int>(BlockType::NormalBlock)], 4 + 3);
  ASSERT_EQ(pool.size(), 6u);
  EXPECT_EQ(cells[0], firstMade[0]);
  EXPECT_EQ(cells[1], firstMade[2]);
  EXPECT_EQ(cells[2], firstMade[3]);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(cells[i], pool[i].Get()) << "cell " << i;

  // Back to the small stage: the first four of the pool again, the rest put away.
  grid = creator->CreateStage(four);
  for (int x = 0; x < 4; ++x)
    EXPECT_EQ(grid.Get({m + x, m, m}), pool[static_cast<size_t>(x)].Get());
  EXPECT_EQ(Inactive(BlockType::NormalBlock), 2);
}

// A stage as large as the loader takes (30 cells a side) loads, builds, and is rebuilt on a
// retry from its pools alone.
TEST_F(StageConstructionTest, AThirtyCubedStageLoadsBuildsAndRetries) {
  constexpr int SIDE = 30;
  std::string full;
  for (int z = 0; z < SIDE; ++z) full += std::string(SIDE, '#') + (z + 1 < SIDE ? "\n" : "");
  std::vector<std::string> layers(SIDE - 1, full);
  std::string top(full.size(), '.');
  for (size_t i = SIDE; i < top.size(); i += SIDE + 1) top[i] = '\n';
  top[0] = 'P';
  layers.push_back(top);
  const StageData stage = Stage({{1, 1, 0}, layers});
  ASSERT_EQ(stage.Size, (GridPos{SIDE, SIDE, SIDE}));
  BlockGrid grid = creator->CreateStage(stage);
  const int m = 2;
  const int blocks = SIDE * SIDE * (SIDE - 1);
  EXPECT_EQ(made[static_cast<int>(BlockType::NormalBlock)], blocks);
  EXPECT_EQ(made[-10], SIDE * SIDE);
  BlockBaseController* corner = grid.Get({m + SIDE - 1, m + SIDE - 2, m + SIDE - 1});
  ASSERT_NE(corner, nullptr);
  grid = creator->CreateStage(stage);
  EXPECT_EQ(made[static_cast<int>(BlockType::NormalBlock)], blocks) << "nothing new on a retry";
  EXPECT_EQ(grid.Get({m + SIDE - 1, m + SIDE - 2, m + SIDE - 1}), corner);
  EXPECT_EQ(factory->ActiveObjectCount(), blocks + SIDE * SIDE);
}

TEST_F(StageConstructionTest, BlocksStandOnTheirCellsTurnedByTheirRotationEntry) {
  const int m = 2;
  const std::string rotation =
      "\"BlockRotationList\": [{\"Pos\": [3, 2, 2], \"Angle\": [0, 0, 90]}]";
  BlockGrid grid = creator->CreateStage(Stage({{1, 1, 0}, {"##", "P."}, 10, 0, rotation}));
  BlockBaseController* turned = grid.Get({m + 1, m, m});
  BlockBaseController* plain = grid.Get({m, m, m});
  ASSERT_TRUE(turned && plain);
  EXPECT_EQ(turned->GetTransform().Parent(), blockParentTransform);
  auto near = [](glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-4f)));
  };
  EXPECT_TRUE(near(turned->GetTransform().Position(), glm::vec3(m + 1, m, m)));
  EXPECT_TRUE(near(turned->GetTransform().LocalEulerAngles(), {0, 0, 90}));
  EXPECT_TRUE(near(plain->GetTransform().LocalEulerAngles(), {0, 0, 0}));
  EXPECT_EQ(static_cast<ProbeBlock*>(turned)->initializedAt, (GridPos{m + 1, m, m}));

  // Next stage: the turned object comes back for a cell without an entry, unturned.
  grid = creator->CreateStage(Stage({{1, 2, 0}, {"##", "P."}}));
  EXPECT_EQ(grid.Get({m + 1, m, m}), turned);
  EXPECT_TRUE(near(turned->GetTransform().LocalEulerAngles(), {0, 0, 0}));
}

// Every block finds its entry in a rotation list given in any order; of two entries for one
// cell the first counts, and entries outside the grid or on empty cells change nothing.
TEST_F(StageConstructionTest, RotationEntriesInAnyOrderTurnTheirOwnCells) {
  const int m = 2;
  const std::string rotation =
      "\"BlockRotationList\": ["
      "{\"Pos\": [4, 2, 2], \"Angle\": [0, 90, 0]},"
      "{\"Pos\": [99, 2, 2], \"Angle\": [0, 45, 0]},"
      "{\"Pos\": [2, 2, 2], \"Angle\": [90, 0, 0]},"
      "{\"Pos\": [4, 2, 2], \"Angle\": [0, 180, 0]},"
      "{\"Pos\": [3, 3, 2], \"Angle\": [0, 0, 90]},"
      "{\"Pos\": [-1, 2, 2], \"Angle\": [0, 0, 45]}]";
  BlockGrid grid = creator->CreateStage(Stage({{1, 1, 0}, {"###", "P.."}, 10, 0, rotation}));
  auto angle = [&](int x) { return grid.Get({m + x, m, m})->GetTransform().LocalEulerAngles(); };
  auto near = [](glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-3f)));
  };
  EXPECT_TRUE(near(angle(0), {90, 0, 0}));
  EXPECT_TRUE(near(angle(1), {0, 0, 0}));
  EXPECT_TRUE(near(angle(2), {0, 90, 0}));
}

TEST_F(StageConstructionTest, BottomPiecesOnlyUnderTheLowestLayer) {
  const int m = 2;
  // x=0: normal block on the lowest layer; x=1: goal (needs none); x=2: normal block one
  // layer up, over an empty cell.
  creator->CreateStage(Stage({{1, 1, 0}, {"#G.", "P.#"}}));
  Transform* bottoms = creator->BottomBlockParent();
  ASSERT_EQ(bottoms->ChildCount(), 1);
  const glm::vec3 p = bottoms->GetChild(0)->Position();
  EXPECT_NEAR(p.x, m, 1e-4);
  EXPECT_NEAR(p.y, m - 1, 1e-4);
  EXPECT_NEAR(p.z, m, 1e-4);

  // A style without a template is reported, and the stage is still built.
  LogCapture log;
  const StageData none = Stage({{1, 2, 0}, {"#", "P"}, 0});
  BlockGrid grid = creator->CreateStage(none);
  EXPECT_NE(grid.Get({m, m, m}), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "None asks for no piece";
}

TEST_F(StageConstructionTest, EffectStandsAtTheCentreOfTheAuthoredFootprint) {
  // 3 x 2 x 4 with no fusion block: margin 2.
  creator->CreateStage(Stage({{1, 1, 0}, {"###\n###\n###\n###", "P..\n...\n...\n..."}, 10, 10}));
  Transform* effects = creator->EffectParent();
  ASSERT_EQ(effects->ChildCount(), 1);
  const glm::vec3 p = effects->GetChild(0)->Position();
  EXPECT_NEAR(p.x, 3.0, 1e-4);
  EXPECT_NEAR(p.y, 0.0, 1e-4);
  EXPECT_NEAR(p.z, 3.5, 1e-4);
}

TEST_F(StageConstructionTest, InitializeBuildsShowsAndReportsAnOccupiedSpawnCell) {
  LogCapture log;
  // Spawn at authored (1, 1, 0) which holds a block: grid (3, 3, 2).
  GameStateHandler::OnLoad({1, 1, 0});
  GameStateHandler::OnInitialize(Stage({{1, 1, 0}, {"##", ".@"}}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "spawnPos=((3, 3, 2))にブロックが存在しています"));
  EXPECT_EQ(StageManager::PlayingStageIdSet(), (IdSet{1, 1, 0}));
  ASSERT_NE(ModelProvider::StageModel(), nullptr);
  EXPECT_NE(ModelProvider::StageModel()->GetBlock({3, 3, 2}), nullptr);
  // Every block rose at once, the player after them; its completion started play.
  auto* block = static_cast<ProbeBlock*>(ModelProvider::StageModel()->GetBlock({2, 2, 2}));
  EXPECT_EQ(block->showDelays, std::vector<float>{0.0f});
  EXPECT_EQ(player->showDelays, std::vector<float>{1.1f});
  EXPECT_EQ(GameStateHandler::Current(), GameStateHandler::GameState::Play);
}

TEST_F(StageConstructionTest, ClearIsRecordedOnce) {
  GameStateHandler::OnLoad({1, 2, 0});
  GameStateHandler::OnInitialize(Stage({{1, 2, 0}, {"#P"}}));
  GameStateHandler::OnClear();
  GameStateHandler::OnRetry();
  Frames(1);
  GameStateHandler::OnInitialize(Stage({{1, 2, 0}, {"#P"}}));
  GameStateHandler::OnClear();
  EXPECT_EQ(ClearedStageIdList::Get(), (std::vector<IdSet>{IdSet{1, 2, 0}}));
}

}  // namespace
}  // namespace tw

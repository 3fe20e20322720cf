#include "game/model/turn_simulator.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "game/model/direction.h"
#include "game/model/gravity_model.h"
#include "game/stage_data/stage_catalogue_file.h"
#include "game/stage_data/stage_picture.h"
#include "support/puzzle_picture.h"
#include "support/stage_builder.h"

namespace tw::test {
namespace {

constexpr GridPos X_PLUS = Direction::XPlus;
constexpr GridPos X_MINUS = Direction::XMinus;
constexpr GridPos Z_PLUS = Direction::ZPlus;

// Authored cell (x, y, z) in grid coordinates with the default margin.
GridPos At(int x, int y, int z) {
  return GridPos(x, y, z) + GridPos(3);
}

struct TurnCase {
  const char* name;
  std::vector<std::vector<std::string>> layers;
  // Starting body: the spawn cell, and a fused partner at this authored cell when given.
  std::optional<GridPos> partner;
  GridPos direction;
  TurnOutcome outcome;
  GridPos player;  // authored cells after the turn
  std::optional<GridPos> partnerAfter;
  int fall = 0;
  bool cut = false;
  bool lifted = false;
};

void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << c.name;
}

class TurnTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnTest, OneTurn) {
  const TurnCase& c = GetParam();
  const PuzzleStage stage = MakeStage(c.layers);
  PuzzleState state = PuzzleState::Initial(stage);
  if (c.partner) {
    state.fused = true;
    state.fusion = At(c.partner->x, c.partner->y, c.partner->z);
  }
  const TurnResult r = TurnSimulator(stage).Play(state, c.direction);
  EXPECT_EQ(r.outcome, c.outcome) << TurnOutcomeName(r.outcome);
  EXPECT_EQ(r.state.player, c.player + GridPos(3));
  ASSERT_EQ(r.state.Partner().has_value(), c.partnerAfter.has_value());
  if (c.partnerAfter) {
    EXPECT_EQ(*r.state.Partner(), *c.partnerAfter + GridPos(3));
  }
  EXPECT_EQ(r.events.fallDistance, c.fall);
  EXPECT_EQ(r.events.cut, c.cut);
  EXPECT_EQ(r.events.liftsRisen != 0, c.lifted);
}

// Moves are along +x unless said; the player starts at 'P', one layer above the floor.
INSTANTIATE_TEST_SUITE_P(
    Cases, TurnTest,
    ::testing::Values(
        TurnCase{"TipOntoTheNextCell",
                 {{"###"}, {"P.."}},
                 {},
                 X_PLUS,
                 TurnOutcome::Moved,
                 {1, 1, 0},
                 {}},
        TurnCase{"TipIntoABlockIsRefused",
                 {{"###"}, {"P#."}},
                 {},
                 X_PLUS,
                 TurnOutcome::Refused,
                 {0, 1, 0},
                 {}},
        TurnCase{"FallOntoALowerFloor",
                 {{"##"}, {"#."}, {"P."}},
                 {},
                 X_PLUS,
                 TurnOutcome::Moved,
                 {1, 1, 0},
                 {},
                 1},
        // Three empty margin layers below the stage: the cube drops until height 0.
        TurnCase{"FallOutOfTheStage",
                 {{"#."}, {"P."}},
                 {},
                 X_PLUS,
                 TurnOutcome::Dead,
                 {1, -3, 0},
                 {},
                 4},
        TurnCase{"FuseOnLandingNextToTheFusionBlock",
                 {{"###"}, {"P.F"}},
                 {},
                 X_PLUS,
                 TurnOutcome::Moved,
                 {1, 1, 0},
                 GridPos{2, 1, 0}},
        TurnCase{"NoFusionDiagonally",
                 {{"###", "###"}, {"P..", "..F"}},
                 {},
                 X_PLUS,
                 TurnOutcome::Moved,
                 {1, 1, 0},
                 {}},
        TurnCase{"LyingBodyStandsUpOnItsFrontCube",
                 {{"####"}, {"P..."}},
                 GridPos{1, 1, 0},
                 X_PLUS,
                 TurnOutcome::Moved,
                 {2, 2, 0},
                 GridPos{2, 1, 0}},
        TurnCase{"LyingBodyHalfOverAHoleDoesNotFall",
                 {{"##.."}, {"P..."}},
                 GridPos{0, 2, 0},
                 X_PLUS,
                 TurnOutcome::Moved,
                 {1, 1, 0},
                 GridPos{2, 1, 0}},
        // Upright body tipping over the cutter's blade: lower cube above the cutter, the
        // other on the blade's side; the second fusion check must not join them again.
        TurnCase{"CutterSplitsTheBody",
                 {{"#>##"}, {"P..F"}},
                 GridPos{0, 2, 0},
                 X_PLUS,
                 TurnOutcome::Moved,
                 {1, 1, 0},
                 {},
                 0,
                 true},
        TurnCase{"CutterFacingAwayDoesNotCut",
                 {{"#<##"}, {"P..F"}},
                 GridPos{0, 2, 0},
                 X_PLUS,
                 TurnOutcome::Moved,
                 {1, 1, 0},
                 GridPos{2, 1, 0}},
        TurnCase{"LiftRaisesALoneCube",
                 {{"#L"}, {"P."}},
                 {},
                 X_PLUS,
                 TurnOutcome::Moved,
                 {1, 2, 0},
                 {},
                 0,
                 false,
                 true},
        TurnCase{"LiftRaisesALyingBody",
                 {{"##L#"}, {"P..."}},
                 GridPos{0, 2, 0},
                 X_PLUS,
                 TurnOutcome::Moved,
                 {1, 2, 0},
                 GridPos{2, 2, 0},
                 0,
                 false,
                 true},
        TurnCase{"LiftBlockedFromAbove",
                 {{"#L"}, {"P."}, {".#"}},
                 {},
                 X_PLUS,
                 TurnOutcome::Moved,
                 {1, 1, 0},
                 {}},
        TurnCase{
            "SpineKillsALoneCube", {{"#S"}, {"P."}}, {}, X_PLUS, TurnOutcome::Dead, {1, 1, 0}, {}},
        TurnCase{"SpineKillsALyingBodyOnEitherCube",
                 {{"##S#"}, {"P..."}},
                 GridPos{0, 2, 0},
                 X_PLUS,
                 TurnOutcome::Dead,
                 {1, 1, 0},
                 GridPos{2, 1, 0}},
        TurnCase{"GoalClearsAnUprightBody",
                 {{"##G"}, {"P.."}},
                 GridPos{1, 1, 0},
                 X_PLUS,
                 TurnOutcome::Cleared,
                 {2, 2, 0},
                 GridPos{2, 1, 0}},
        TurnCase{"GoalClearsWithThePlayerCubeBelow",
                 {{"##G"}, {".P."}},
                 GridPos{0, 1, 0},
                 X_PLUS,
                 TurnOutcome::Cleared,
                 {2, 1, 0},
                 GridPos{2, 2, 0}},
        TurnCase{"GoalRefusesALyingBody",
                 {{"#G#"}, {"P.."}},
                 GridPos{0, 2, 0},
                 X_PLUS,
                 TurnOutcome::Moved,
                 {1, 1, 0},
                 GridPos{2, 1, 0}},
        TurnCase{"GoalRefusesALoneCube",
                 {{"#G"}, {"P."}},
                 {},
                 X_PLUS,
                 TurnOutcome::Moved,
                 {1, 1, 0},
                 {}}));

// The simulator's rule pieces against the game's own models, on random small stages: a
// search over the simulator is only worth as much as this agreement.
class AgreesWithTheGameModelsTest : public RulesTest {};

TEST_F(AgreesWithTheGameModelsTest, RotationGravityAndFusionOnRandomStages) {
  std::mt19937 rng(20240611u);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  const GridPos size(6, 7, 6);
  const GridPos neighbours[] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  int compared = 0;
  for (int round = 0; round < 200; ++round) {
    BlockTypeGrid grid(size.x, size.y, size.z);
    for (int y = 1; y <= 4; ++y) {
      for (int z = 0; z < size.z; ++z) {
        for (int x = 0; x < size.x; ++x) {
          if (chance(y == 1 ? 0.7 : 0.2)) grid.Set(x, y, z, BlockType::NormalBlock);
        }
      }
    }
    auto randomEmpty = [&]() {
      for (;;) {
        const GridPos p(pick(size.x), 1 + pick(size.y - 2), pick(size.z));
        if (grid.At(p) == BlockType::Empty) return p;
      }
    };
    const GridPos player = randomEmpty();
    // The fusion block: next to the player (fused or about to fuse) or anywhere.
    const bool fused = chance(0.5);
    std::optional<GridPos> fusion;
    if (fused || chance(0.5)) {
      const GridPos n = player + neighbours[pick(6)];
      if (grid.Contains(n) && n.y >= 1 && grid.At(n) == BlockType::Empty) fusion = n;
    } else {
      fusion = randomEmpty();
      if (*fusion == player) fusion.reset();
    }
    if (fused && !fusion) continue;
    if (fusion) grid.Set(*fusion, BlockType::FusionBlock);
    // A cutter somewhere, often right under the body so its cells matter.
    GridPos cutter = chance(0.5) ? player + Direction::Down : randomEmpty();
    if (grid.At(cutter) == BlockType::FusionBlock || cutter == player || cutter.y < 0) {
      cutter = GridPos(-1);
    }
    std::vector<BlockRotation> rotations;
    CutterTargetPosPair targets{};
    if (cutter.y >= 0) {
      const float angle = 90.0f * static_cast<float>(pick(4));
      grid.Set(cutter, BlockType::CutterBlock);
      rotations.push_back({cutter, {0.0f, angle, 0.0f}});
      targets = PuzzleStage::CutterTargets(cutter, {0.0f, angle, 0.0f});
    }

    StageBuilder builder(size.x, size.y, size.z);
    for (int y = 0; y < size.y; ++y) {
      for (int z = 0; z < size.z; ++z) {
        for (int x = 0; x < size.x; ++x) {
          switch (grid.At(x, y, z)) {
            case BlockType::NormalBlock:
              builder.Cell({x, y, z}, '#');
              break;
            case BlockType::FusionBlock:
              builder.Cell({x, y, z}, 'F');
              break;
            case BlockType::CutterBlock:
              builder.Cell({x, y, z}, '>');
              break;
            default:
              break;
          }
        }
      }
    }
    builder.Spawn(player);
    TestStage real = builder.Build();
    if (cutter.y >= 0) real.CutterAt(cutter)->SetTargets(targets[0], targets[1]);
    if (fused) real.Fuse();

    std::string error;
    const auto stage = PuzzleStage::FromGrid(grid, player, rotations, error);
    ASSERT_TRUE(stage) << error;
    PuzzleState state = PuzzleState::Initial(*stage);
    state.fused = fused;
    const TurnSimulator sim(*stage);
    SCOPED_TRACE(::testing::Message() << "round " << round);

    const PlayerModel& body = *ModelProvider::PlayerModel();
    ASSERT_EQ(body.FusionedPlayerPos(), state.Partner());
    EXPECT_EQ(sim.FallCount(state), ModelProvider::GravityModel()->GetFallCount());
    EXPECT_EQ(sim.CanFusion(state, false), ModelProvider::FusionModel()->CanFusion(false));
    EXPECT_EQ(sim.CanFusion(state, true), ModelProvider::FusionModel()->CanFusion(true));
    for (GridPos d : {X_PLUS, X_MINUS, Z_PLUS, GridPos(Direction::ZMinus)}) {
      const RotateModel& rule = *ModelProvider::RotateModel();
      const bool can = rule.CanRotate(d);
      const auto tipped = sim.Rotate(state, d);
      ASSERT_EQ(tipped.has_value(), can) << "direction " << d.x << "," << d.z;
      if (can) {
        EXPECT_EQ(*tipped,
                  *rule.GetRotatePos(d, body.OriginalPlayerPos(), body.FusionedPlayerPos()));
      }
      ++compared;
    }
    ModelProvider::Clear();
  }
  // Most rounds make a stage; far fewer would mean the generator stopped testing anything.
  EXPECT_GT(compared, 400);
}

TEST(TurnSimulatorTest, CutThenTheNextLandingFusesAgainAndTheBladeComesDown) {
  // The body is cut lying over the cutter; tipping the lone cube back next to the block
  // fuses in the first check, and the raised blade lowers in that turn.
  const PuzzleStage stage = MakeStage({{"##>##"}, {".P..F"}});
  const TurnSimulator sim(stage);
  PuzzleState s = PuzzleState::Initial(stage);
  s.fused = true;
  s.fusion = At(1, 2, 0);
  TurnResult cut = sim.Play(s, X_PLUS);  // falls forward over the cutter's two cells
  ASSERT_TRUE(cut.events.cut);
  EXPECT_TRUE(cut.state.IsCutterUp(0));
  EXPECT_EQ(cut.state.fusion, At(3, 1, 0));
  EXPECT_EQ(cut.state.player, At(2, 1, 0));

  // The player cube alone tips away and back: the first check joins them again.
  TurnResult away = sim.Play(cut.state, X_MINUS);
  ASSERT_EQ(away.outcome, TurnOutcome::Moved);
  EXPECT_EQ(away.events.cuttersLowered, 1u);
  EXPECT_FALSE(away.state.IsCutterUp(0));
  EXPECT_FALSE(away.state.fused);
  TurnResult back = sim.Play(away.state, X_PLUS);
  EXPECT_TRUE(back.events.fusedAfterGravity);
  // Fused again on the cutter's cells: the same turn cuts once more.
  EXPECT_TRUE(back.events.cut);
  EXPECT_FALSE(back.state.fused);
}

TEST(TurnSimulatorTest, SpentLiftIsSolidAndFiresOnce) {
  const PuzzleStage stage = MakeStage({{"#L#"}, {"P.."}, {"..."}});
  const TurnSimulator sim(stage);
  const PuzzleState start = PuzzleState::Initial(stage);
  const TurnResult up = sim.Play(start, X_PLUS);
  ASSERT_TRUE(up.state.IsLiftUsed(0));
  EXPECT_EQ(up.state.player, At(1, 2, 0));
  // The platform holds the cube up: stepping off to +x drops onto the floor, and the cell
  // above the lift is now a block the cube cannot tip into from beside it.
  const TurnResult off = sim.Play(up.state, X_PLUS);
  EXPECT_EQ(off.state.player, At(2, 1, 0));
  EXPECT_EQ(off.events.fallDistance, 1);
  EXPECT_TRUE(sim.IsCollision(off.state, At(1, 1, 0)));
  EXPECT_EQ(sim.Play(off.state, X_MINUS).outcome, TurnOutcome::Refused);
}

TEST(TurnSimulatorTest, CutAndLiftInOneTurnIsFlagged) {
  // An upright body tips over a cutter's two cells, one of which is above a lift: split
  // and raised in one turn.
  const PuzzleStage stage = MakeStage({{"#>L"}, {"P.."}});
  PuzzleState s = PuzzleState::Initial(stage);
  s.fused = true;
  s.fusion = At(0, 2, 0);
  const TurnResult r = TurnSimulator(stage).Play(s, X_PLUS);
  EXPECT_TRUE(r.events.cut);
  EXPECT_NE(r.events.liftsRisen, 0u);
  EXPECT_TRUE(r.events.conflict);
  // The cube on the lift rises with the platform, the one beside it stays: here the
  // fusion block, which the cut left in the grid.
  EXPECT_EQ(r.state.player, At(1, 1, 0));
  EXPECT_FALSE(r.state.fused);
  EXPECT_EQ(r.state.fusion, At(2, 2, 0));
}

TEST(TurnSimulatorTest, AStageThatHasEndedRefusesEveryMove) {
  const PuzzleStage stage = MakeStage({{"###"}, {"P.."}});
  PuzzleState s = PuzzleState::Initial(stage);
  for (auto status : {PuzzleState::Status::Dead, PuzzleState::Status::Cleared}) {
    s.status = status;
    EXPECT_EQ(TurnSimulator(stage).Play(s, X_PLUS).outcome, TurnOutcome::Refused);
  }
}

class CutterCellsTest : public EngineTest {};

TEST_F(CutterCellsTest, TurnWithTheBlockAsTheGameReadsThem) {
  // The cells the simulator gives a turned cutter are the ones the game computes from a
  // placed block whose blade marker sits where the template is expected to put it.
  const GridPos cell(4, 2, 5);
  for (float angle : {0.0f, 90.0f, 180.0f, 270.0f}) {
    SceneObject& block = SceneObject::Create("Cutter");
    SceneObject& marker = SceneObject::Create("cutter", &block.GetTransform());
    marker.GetTransform().SetLocalPosition(PuzzleStage::CUTTER_MARKER_OFFSET);
    block.GetTransform().SetPosition(glm::vec3(cell));
    block.GetTransform().SetLocalEulerAngles({0.0f, angle, 0.0f});
    EXPECT_EQ(PuzzleStage::CutterTargets(cell, {0.0f, angle, 0.0f}),
              ComputeCutterTargetPosPair(cell, block.GetTransform(), marker.GetTransform()))
        << angle;
  }
}

TEST_F(CutterCellsTest, EachPictureCutterWatchesTheSideItIsDrawnFacing) {
  for (char c : {'>', '<', 'v', '^'}) {
    const StagePictureCell cell = ReadStagePictureCell(c).value();
    const GridPos pos(4, 2, 5);
    const CutterTargetPosPair targets =
        PuzzleStage::CutterTargets(pos, CutterAngleTowards(cell.cutterSide));
    EXPECT_EQ(targets[1] - targets[0], cell.cutterSide) << c;
  }
}

// The shipped stages: each stored answer, played through the turn rules, clears its stage
// on its last move, and each stage keeps to what the game and the screens expect.
TEST(ShippedStagesTest, EveryStoredAnswerClearsAndEveryStageIsWellFormed) {
  std::string error;
  const auto catalogue =
      LoadStageCatalogue(std::string(TW_TEST_SOURCE_DIR) + "/../content/stages/stages.json", error);
  ASSERT_TRUE(catalogue) << error;
  for (const StageDataGroup& group : catalogue->stageDataGroups) {
    bool hasSubStage = false;
    for (const StageData& authored : group.stageDataList) {
      SCOPED_TRACE(authored.idSet.ToString());
      hasSubStage = hasSubStage || authored.idSet.subStageId == 1;
      EXPECT_LE(authored.Size.x, 7);
      EXPECT_LE(authored.Size.z, 7);
      // The puzzle stays within five layers; decoration may float above it, out of reach.
      int playLayers = authored.SpawnPos.y + 1;
      for (size_t i = 0; i < authored.BlockList.size(); ++i) {
        const BlockType t = authored.BlockList[i];
        if (t != BlockType::Empty && (static_cast<int>(t) < 1000 || t == BlockType::GoalBlock)) {
          const int y = static_cast<int>(i) / (authored.Size.x * authored.Size.z);
          playLayers = std::max(playLayers, y + 1);
        }
      }
      EXPECT_LE(playLayers, 5);
      EXPECT_LE(authored.Size.y, 9);
      EXPECT_EQ(
          std::count(authored.BlockList.begin(), authored.BlockList.end(), BlockType::FusionBlock),
          1);
      EXPECT_EQ(
          std::count(authored.BlockList.begin(), authored.BlockList.end(), BlockType::GoalBlock),
          1);
      StageData stage = authored;
      stage.Initialize();
      const auto puzzle = PuzzleStage::FromStageData(stage, error);
      ASSERT_TRUE(puzzle) << error;
      ASSERT_FALSE(stage.AnswerInputs.empty());
      const TurnSimulator sim(*puzzle);
      PuzzleState state = PuzzleState::Initial(*puzzle);
      TurnOutcome last = TurnOutcome::Refused;
      for (size_t i = 0; i < stage.AnswerInputs.size(); ++i) {
        ASSERT_EQ(state.status, PuzzleState::Status::Playing) << "before move " << i + 1;
        const TurnResult turn = sim.Play(state, Direction::FromInputType(stage.AnswerInputs[i]));
        EXPECT_FALSE(turn.events.conflict) << "move " << i + 1;
        last = turn.outcome;
        state = turn.state;
      }
      EXPECT_EQ(last, TurnOutcome::Cleared);
    }
    EXPECT_TRUE(hasSubStage) << "group " << group.id;
  }
  EXPECT_GE(catalogue->stageDataGroups.size(), 4u);
}

}  // namespace
}  // namespace tw::test

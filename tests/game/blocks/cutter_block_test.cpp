/*
 * Plays turns on a small stage where a two-cube body rolls over a cutter block, then compares the
 * blade, the cubes, the models, the sounds and the undo steps. StartWithCutter builds the stage
 * and makes the fusing turn; a further turn to +z brings the body over the cutter, and the shared
 * Expect helpers judge the outcome. Input followed by FramesUntil, unlike Turn, lets a test look
 * at the middle of a turn. The template is also measured on its own, by its target cells and by
 * the bounds of its blade mesh.
 */
#include <gtest/gtest.h>

#include "app/templates/special_block_templates.h"
#include "engine/core/log.h"
#include "game/model/direction.h"
#include "support/turn_fixture.h"

namespace tw::test {
namespace {

// The body fuses lying along x on (4, 2, 3) and (5, 2, 3); rolling it +z puts it on
// (4, 2, 4) and (5, 2, 4), the cells above the cutter at (4, 1, 4) and its +x neighbour.
class CutterBlockTest : public TurnTest {
 protected:
  // `side` 0: the game's cutter template.
  void StartWithCutter(GridPos side) {
    // The cube starts at (3, 2, 3) with a gap of one cell before the block on (5, 2, 3). One turn
    // to +x puts it on (4, 2, 3), next to the block, and the two fuse.
    StageBuilder builder(8, 6, 8);
    builder.Fill(1, '#').Spawn({3, 2, 3});
    FusionAt(builder, {5, 2, 3});
    if (side == GridPos(0)) {
      TemplateAt<CutterBlockController>(builder, CUTTER_CELL, CutterBlockTemplate);
    } else {
      CutterBlockAt(builder, CUTTER_CELL, side);
    }
    StartStage(builder);
    cutter = stage.As<CutterBlockController>(CUTTER_CELL);
    ASSERT_NE(cutter, nullptr);
    ASSERT_GE(Turn(Direction::XPlus), 0);
    ASSERT_TRUE(ModelProvider::PlayerModel()->IsFusioned());
    // Sounds of the fusing turn are dropped, so later counts cover only what the test itself does.
    played.clear();
  }

  void ExpectBladeLowered() const {
    EXPECT_FALSE(cutter->IsCutterUp());
    const Transform& blade = *cutter->CutterMain();
    EXPECT_FLOAT_EQ(blade.LocalPosition().y, CutterBlockController::CUTTER_DEFAULT_POS_Y);
    EXPECT_FLOAT_EQ(blade.LocalScale().z, CutterBlockController::CUTTER_DEFAULT_SCALE_Z);
    // Only the height and the length change.
    EXPECT_FLOAT_EQ(blade.LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(blade.LocalScale().y, 3.0f);
  }
  void ExpectBladeRaised() const {
    EXPECT_TRUE(cutter->IsCutterUp());
    const Transform& blade = *cutter->CutterMain();
    EXPECT_FLOAT_EQ(blade.LocalPosition().y, CutterBlockController::CUTTER_ACTIVE_POS_Y);
    EXPECT_FLOAT_EQ(blade.LocalScale().z, CutterBlockController::CUTTER_ACTIVE_SCALE_Z);
    EXPECT_FLOAT_EQ(blade.LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(blade.LocalScale().y, 3.0f);
  }
  // The fused state is held by the model, by both cubes and by both edge objects, so all of them
  // are compared; a cut or an undo that updated only some would fail here.
  void ExpectFused() const {
    const PlayerModel& model = *ModelProvider::PlayerModel();
    EXPECT_TRUE(model.IsFusioned());
    EXPECT_EQ(model.FusionedPlayer(), fusion);
    EXPECT_TRUE(player->IsFusioned());
    EXPECT_TRUE(fusion->IsFusioned());
    EXPECT_TRUE(player->FusionEdge()->ActiveSelf());
    EXPECT_TRUE(fusion->FusionEdge()->ActiveSelf());
  }

  static constexpr GridPos CUTTER_CELL{4, 1, 4};
  CutterBlockController* cutter = nullptr;
};

// The first target is the cutter's cell plus one in y, (4, 2, 4); the second adds the side (1, 0,
// 0) to that, giving (5, 2, 4).
TEST_F(CutterBlockTest, WatchesTheCellAboveAndItsNeighbourOnTheMarkersSide) {
  StartWithCutter({1, 0, 0});
  const CutterTargetPosPair& pair = cutter->TargetPosPair();
  EXPECT_EQ(pair[0], GridPos(4, 2, 4));
  EXPECT_EQ(pair[1], GridPos(5, 2, 4));
  ExpectBladeLowered();
  EXPECT_FALSE(cutter->IsCutterUp());
}

TEST_F(CutterBlockTest, CutsOnlyABodyCoveringBothTargetCells) {
  struct Case {
    const char* name;
    GridPos side;
    bool cut;
  };
  // The body always lands on (4, 2, 4) and (5, 2, 4). Side -x makes the second target (3, 2, 4)
  // and side +z makes it (4, 2, 5); the body covers neither, so one covered target is not enough
  // to cut.
  const Case cases[] = {
      {"blade between the two cubes", {1, 0, 0}, true},
      {"second target beside the body", {-1, 0, 0}, false},
      {"second target across the body", {0, 0, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWithCutter(c.side);
    ASSERT_GE(Turn(Direction::ZPlus), 0);
    const PlayerModel& model = *ModelProvider::PlayerModel();
    EXPECT_EQ(model.OriginalPlayerPos(), GridPos(4, 2, 4));
    if (c.cut) {
      ExpectBladeRaised();
      EXPECT_EQ(Played(SEClipName::CUTTER_UP), 1);
      EXPECT_EQ(Played(SEClipName::UNFUSION), 1);
      // The second check of the turn keeps them apart.
      EXPECT_EQ(Played(SEClipName::FUSION), 0);
      EXPECT_FALSE(model.IsFusioned());
      EXPECT_FALSE(player->IsFusioned());
      EXPECT_FALSE(fusion->IsFusioned());
      EXPECT_FALSE(player->FusionEdge()->ActiveSelf());
      EXPECT_FALSE(fusion->FusionEdge()->ActiveSelf());
      // Once cut off, the block is an ordinary stage block again and must be registered in the
      // cell where it came to rest.
      EXPECT_EQ(ModelProvider::StageModel()->GetBlock({5, 2, 4}), fusion);
      EXPECT_TRUE(Near(player->GetTransform().LocalScale(), glm::vec3(1.0f)));
      EXPECT_TRUE(Near(fusion->GetTransform().LocalScale(), glm::vec3(1.0f)));
    } else {
      ExpectBladeLowered();
      EXPECT_EQ(Played(SEClipName::CUTTER_UP), 0);
      ExpectFused();
    }
    // The old stage is removed and a frame is run before the next case builds its own in the same
    // scene.
    stage.root->Destroy();
    Frames(1);
  }
}

TEST_F(CutterBlockTest, TheCutTakesTheBladesTimeAndPulsesBothCubesSmaller) {
  StartWithCutter({1, 0, 0});
  // Input only starts the turn, so the frames between the separation and the end can be sampled.
  Input(Direction::ZPlus);
  // From the moment the body parts until the end of the turn: the blade's rise and the
  // separation run side by side.
  ASSERT_GE(FramesUntil([&] { return !player->IsFusioned(); }, 60), 0);
  EXPECT_TRUE(cutter->IsCutterUp());
  float smallest = 1.0f;
  const int frames = FramesUntil(
      [&] {
        // Sampled before the end condition is tested, so the last frame counts too. The lowest
        // point of the pulse may fall between two frames, hence the tolerance of 0.03 below.
        smallest = std::min(smallest, fusion->GetTransform().LocalScale().x);
        return !InputRouter::IsActionDoing();
      },
      60);
  EXPECT_NEAR(frames, FramesFor(0.2), 2);
  EXPECT_NEAR(smallest, PlayerFusioner::UNFUSION_PULSE_SCALE, 0.03f);
  ExpectBladeRaised();
}

TEST_F(CutterBlockTest, OneUndoRestoresTheFusedBodyAndTheLoweredBlade) {
  StartWithCutter({1, 0, 0});
  const BodySnapshot before = Snapshot();
  const int steps = UndoManager::StepCount();
  ASSERT_GE(Turn(Direction::ZPlus), 0);
  ASSERT_TRUE(cutter->IsCutterUp());
  // The roll, the blade's rise and the separation share a single undo step; were they recorded
  // apart, one Undo would leave a half-restored body.
  EXPECT_EQ(UndoManager::StepCount(), steps + 1);

  ASSERT_TRUE(UndoManager::Undo());
  EXPECT_EQ(UndoManager::StepCount(), steps);
  ExpectBladeLowered();
  ExpectFused();
  // Neither cell may hold the block: (5, 2, 4) was left by the undo, and on (5, 2, 3) the block is
  // part of the body again, which the stage model does not list.
  EXPECT_EQ(ModelProvider::StageModel()->GetBlock({5, 2, 3}), nullptr);
  EXPECT_EQ(ModelProvider::StageModel()->GetBlock({5, 2, 4}), nullptr);
  ExpectSame(before, Snapshot());

  // The restored body cuts again the same way.
  ASSERT_GE(Turn(Direction::ZPlus), 0);
  ExpectBladeRaised();
  EXPECT_FALSE(ModelProvider::PlayerModel()->IsFusioned());
}

TEST_F(CutterBlockTest, TwoFacingCuttersSplitTheBodyOnceAndOneUndoJoinsItAgain) {
  // The cutter at (5, 1, 4) faces the one at (4, 1, 4): both watch the same two cells.
  StageBuilder builder(8, 6, 8);
  // Same layout as StartWithCutter, built here because two cutters are needed.
  builder.Fill(1, '#').Spawn({3, 2, 3});
  FusionAt(builder, {5, 2, 3});
  CutterBlockAt(builder, CUTTER_CELL, {1, 0, 0});
  // From (5, 2, 4) the side -x leads to (4, 2, 4): the same pair as the first cutter's, in reverse
  // order.
  CutterBlockAt(builder, {5, 1, 4}, {-1, 0, 0});
  StartStage(builder);
  cutter = stage.As<CutterBlockController>(CUTTER_CELL);
  auto* facing = stage.As<CutterBlockController>({5, 1, 4});
  ASSERT_GE(Turn(Direction::XPlus), 0);
  ExpectFused();
  // Capturing starts after the setup, so the final count covers the double cut and its undo. The
  // second cutter to act meets a body that may already be split and must not report an error for
  // it.
  LogCapture log;

  ASSERT_GE(Turn(Direction::ZPlus), 0);
  EXPECT_TRUE(cutter->IsCutterUp());
  EXPECT_TRUE(facing->IsCutterUp());
  EXPECT_FALSE(ModelProvider::PlayerModel()->IsFusioned());
  EXPECT_EQ(ModelProvider::StageModel()->GetBlock({5, 2, 4}), fusion);
  EXPECT_FALSE(fusion->IsFusioned());

  ASSERT_TRUE(UndoManager::Undo());
  ExpectFused();
  EXPECT_EQ(ModelProvider::PlayerModel()->FusionedPlayerPos(), GridPos(5, 2, 3));
  EXPECT_EQ(ModelProvider::StageModel()->GetBlock({5, 2, 4}), nullptr);
  EXPECT_FALSE(facing->IsCutterUp());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(CutterBlockTest, ARaisedBladeLowersAtTheNextTurnAndItsUndoRaisesItAgain) {
  StartWithCutter({1, 0, 0});
  ASSERT_GE(Turn(Direction::ZPlus), 0);
  ASSERT_TRUE(cutter->IsCutterUp());
  // Forget the sound of the cut, so that a blade rising again in the next turn would show in the
  // count.
  played.clear();

  // The lone cube steps away from the block: nothing else happens in this turn.
  const int plain = Turn(Direction::ZMinus);
  ASSERT_GE(plain, 0);
  ExpectBladeLowered();
  EXPECT_EQ(Played(SEClipName::CUTTER_UP), 0);
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), GridPos(4, 2, 3));

  // Each turn is its own step. This undo takes back only the step away from the block, so the
  // blade is up again while the cubes stay apart; the next undo takes back the cut.
  ASSERT_TRUE(UndoManager::Undo());
  ExpectBladeRaised();
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), GridPos(4, 2, 4));
  EXPECT_FALSE(ModelProvider::PlayerModel()->IsFusioned());

  // And the cut before it comes undone as usual.
  ASSERT_TRUE(UndoManager::Undo());
  ExpectBladeLowered();
  ExpectFused();
}

TEST_F(CutterBlockTest, ABladeCaughtMidRiseIsLoweredByInitialize) {
  StartWithCutter({1, 0, 0});
  Input(Direction::ZPlus);
  ASSERT_GE(FramesUntil([&] { return cutter->IsCutterUp(); }, 60), 0);
  // Three frames in, the 0.2 s rise is still under way when Initialize is called.
  Frames(3);
  cutter->Initialize(CUTTER_CELL);
  ExpectBladeLowered();
  // Long enough for the interrupted rise to have finished. If Initialize set the pose but left the
  // animation running, the blade would have been moved up again by now.
  Frames(20);
  ExpectBladeLowered();
}

// World-space bounds of a part's unit-cube mesh.
struct Bounds {
  // The limits start inside out, so the first corner replaces both of them.
  glm::vec3 min{1e9f};
  glm::vec3 max{-1e9f};
};
// All eight corners are transformed, because under a rotation any of them can become the extreme
// one. The three low bits of i choose the sign on x, y and z: i = 5 is binary 101 and gives (0.5,
// -0.5, 0.5).
Bounds MeshBounds(const Transform& mesh) {
  Bounds b;
  const glm::mat4 m = mesh.LocalToWorldMatrix();
  for (int i = 0; i < 8; ++i) {
    const glm::vec4 corner(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1);
    const glm::vec3 w(m * corner);
    b.min = glm::min(b.min, w);
    b.max = glm::max(b.max, w);
  }
  return b;
}

TEST_F(CutterBlockTest, TheTemplateWatchesItsPlusXNeighbourTurnedWithTheBlock) {
  struct Case {
    float yaw;
    GridPos second;
  };
  // Yaw 90 turns the block's +x to world -z, so the second target is (4, 2, 3); 180 turns it to -x
  // and 270 to +z.
  const Case cases[] = {
      {0.0f, {5, 2, 4}}, {90.0f, {4, 2, 3}}, {180.0f, {3, 2, 4}}, {270.0f, {4, 2, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    SceneObject& block = CutterBlockTemplate();
    block.GetTransform().SetPosition(glm::vec3(CUTTER_CELL));
    block.GetTransform().SetLocalEulerAngles({0, c.yaw, 0});
    // This local hides the fixture's member of the same name, which stays null because no stage is
    // started here.
    auto* cutter = block.GetComponent<CutterBlockController>();
    ASSERT_NE(cutter, nullptr);
    // Position and yaw are set first, since the second target depends on how the block is turned
    // when it is initialised.
    cutter->Initialize(CUTTER_CELL);
    EXPECT_EQ(cutter->TargetPosPair()[0], GridPos(4, 2, 4));
    EXPECT_EQ(cutter->TargetPosPair()[1], c.second);
    block.Destroy();
  }
}

TEST_F(CutterBlockTest, TheTemplateBladeHidesInTheBlockAndRisesBetweenTheTargetCells) {
  SceneObject& block = CutterBlockTemplate();
  block.GetTransform().SetPosition(glm::vec3(CUTTER_CELL));
  auto* templ = block.GetComponent<CutterBlockController>();
  templ->Initialize(CUTTER_CELL);
  const Transform& mesh = *templ->CutterMain()->Children().at(0);
  const glm::vec3 c(CUTTER_CELL);
  const float eps = 1e-3f;

  Bounds lowered = MeshBounds(mesh);
  // A cell reaches half a unit from its centre, so the lowered blade must fit within 0.5 of the
  // cutter's position on each axis.
  EXPECT_TRUE(glm::all(glm::greaterThanEqual(lowered.min, c - 0.5f - eps)));
  EXPECT_TRUE(glm::all(glm::lessThanEqual(lowered.max, c + 0.5f + eps)));

  // Raised through a real cut on the hand-built stage.
  block.Destroy();
  // Side zero selects the template, so this blade is raised by the game's own turn and not by
  // setting its transform.
  StartWithCutter(GridPos(0));
  ASSERT_GE(Turn(Direction::ZPlus), 0);
  ASSERT_TRUE(cutter->IsCutterUp());
  EXPECT_FALSE(ModelProvider::PlayerModel()->IsFusioned());
  const Bounds raised = MeshBounds(*cutter->CutterMain()->Children().at(0));
  // With the cutter at y 1 its top face is at 1.5. The blade must start there and end above 2.0
  // but no higher than 2.5, the top of the cell above.
  EXPECT_NEAR(raised.min.y, c.y + 0.5f, eps) << "stands on the top face";
  EXPECT_GT(raised.max.y, c.y + 1.0f);
  EXPECT_LE(raised.max.y, c.y + 1.5f + eps);
  // Thin, and at the boundary between the cell above and its +x neighbour.
  EXPECT_GT(raised.min.x, c.x + 0.4f);
  EXPECT_LE(raised.max.x, c.x + 0.5f + eps);
  EXPECT_GE(raised.min.z, c.z - 0.5f - eps);
  EXPECT_LE(raised.max.z, c.z + 0.5f + eps);
}

}  // namespace
}  // namespace tw::test

/*
 * Plays turns over a lift block, whose platform rises one cell and takes the cube or the fused
 * body on it along. Start finds the lift and its platform after the stage is built, and the
 * helpers describe two states: ready, with the platform in the floor and its light on, and spent,
 * with the platform one cell up, dark and registered in the stage model. ExpectBodyAt compares the
 * model's cells with the positions of the drawn cubes. The tests cover free and blocked lifts,
 * undo, the template, and turns in which a cutter splits the body that is being raised.
 */
#include <gtest/gtest.h>

#include "app/templates/special_block_templates.h"
#include "engine/core/log.h"
#include "game/model/direction.h"
#include "support/turn_fixture.h"

namespace tw::test {
namespace {

class LiftBlockTest : public TurnTest {
 protected:
  // Floor at height 1 with the lift in it at `liftCell`; the cube starts at (3, 2, 3).
  StageBuilder Stage(GridPos liftCell) {
    StageBuilder builder(8, 6, 8);
    builder.Fill(1, '#').Spawn({3, 2, 3});
    LiftBlockAt(builder, liftCell);
    return builder;
  }
  // Call this once the builder holds everything. liftCell must be the cell the lift was placed in,
  // as it is used to find the lift and later as the reference for ExpectReady and ExpectSpent.
  void Start(const StageBuilder& builder, GridPos liftCell) {
    StartStage(builder);
    lift = stage.As<LiftBlockController>(liftCell);
    ASSERT_NE(lift, nullptr);
    platform = lift->LiftedBlock();
    ASSERT_NE(platform, nullptr);
    // The hand-built stage is not shown block by block; the platform's part of it is the light.
    platform->Show(0.0f, nullptr);
    cell = liftCell;
  }

  // Being ready includes an empty cell above the lift, so this suits only stages where neither the
  // platform nor another block is registered there.
  void ExpectReady() const {
    EXPECT_TRUE(Near(platform->GetTransform().Position(), glm::vec3(cell)));
    EXPECT_TRUE(platform->IsLightOn());
    EXPECT_FLOAT_EQ(
        platform->Renderer()->GetMaterial().GetFloat(LiftedBlockController::CIRCLE_RADIUS_PROPERTY),
        LiftedBlockController::LIGHT_ON_RADIUS);
    EXPECT_EQ(ModelProvider::StageModel()->GetBlock(cell + GridPos(0, 1, 0)), nullptr);
  }
  void ExpectSpent() const {
    EXPECT_TRUE(Near(platform->GetTransform().Position(), glm::vec3(cell + GridPos(0, 1, 0))));
    EXPECT_FALSE(platform->IsLightOn());
    EXPECT_EQ(ModelProvider::StageModel()->GetBlock(cell + GridPos(0, 1, 0)), platform);
  }
  // Model cells and the cubes on screen agree.
  void ExpectBodyAt(GridPos cube, OptionalGridPos partner) const {
    const PlayerModel& model = *ModelProvider::PlayerModel();
    EXPECT_EQ(model.OriginalPlayerPos(), cube);
    EXPECT_EQ(model.FusionedPlayerPos(), partner);
    EXPECT_TRUE(Near(player->GetTransform().Position(), glm::vec3(cube)));
    if (partner) {
      EXPECT_TRUE(Near(fusion->GetTransform().Position(), glm::vec3(*partner)));
    }
  }

  LiftBlockController* lift = nullptr;
  LiftedBlockController* platform = nullptr;
  GridPos cell{0};
};

TEST_F(LiftBlockTest, ShowingTheLiftSwitchesThePlatformLightOn) {
  StageBuilder builder = Stage({4, 1, 3});
  Start(builder, {4, 1, 3});
  // Switched off first, because Start has already shown the platform and the light would otherwise
  // be on before the lift is shown.
  platform->SetLight(false);
  lift->Initialize(cell);
  lift->Show(0.0f, nullptr);
  EXPECT_TRUE(platform->IsLightOn());
  // The flag changes at once, but the circle's radius is compared only after the light has had
  // time to reach its full size.
  Frames(FramesFor(0.7));
  ExpectReady();
}

TEST_F(LiftBlockTest, ALoneCubeRisesWithThePlatformUnlessSomethingIsAboveIt) {
  struct Case {
    const char* name;
    char above;  // what stands at (4, 3, 3), over the cell the cube lands in
    bool lifts;
  };
  // The cube lands on (4, 2, 3) and would rise to (4, 3, 3). Even the non-colliding 'o' in that
  // cell stops the lift, so an occupied cell counts and not just a solid one.
  const Case cases[] = {
      {"nothing above", '.', true},
      {"a block that does not collide", 'o', false},
      {"a solid block", '#', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StageBuilder builder = Stage({4, 1, 3});
    builder.Cell({4, 3, 3}, c.above);
    Start(builder, {4, 1, 3});
    // Taken before the turn: a record must be signalled whether or not the lift fires.
    const int records = recordSignals;
    const int frames = Turn(Direction::XPlus);
    ASSERT_GE(frames, 0);
    if (c.lifts) {
      ExpectSpent();
      ExpectBodyAt({4, 3, 3}, std::nullopt);
      EXPECT_EQ(Played(SEClipName::LIFT_UP), 1);
      // The tip, then the lift's 0.4 s.
      EXPECT_GE(frames, FramesFor(LiftBlockController::LIFT_DURATION));
    } else {
      ExpectReady();
      ExpectBodyAt({4, 2, 3}, std::nullopt);
      EXPECT_EQ(Played(SEClipName::LIFT_UP), 0);
    }
    EXPECT_GT(recordSignals, records);
    stage.root->Destroy();
    Frames(1);
  }
}

TEST_F(LiftBlockTest, AFusedBodyRisesAsAWhole) {
  struct Case {
    const char* name;
    GridPos liftCell;
    std::vector<GridPos> moves;
    GridPos cube;
    GridPos partner;
  };
  // The fusing tip lands the cube on (4, 2, 3) beside the block on (5, 2, 3); tipping the
  // lying body +x stands it up on (6, 2, 3) with the block below.
  const Case cases[] = {
      {"lying, the partner on the lift", {5, 1, 3}, {Direction::XPlus}, {4, 3, 3}, {5, 3, 3}},
      {"lying, the cube on the lift", {4, 1, 3}, {Direction::XPlus}, {4, 3, 3}, {5, 3, 3}},
      {"upright on the lift",
       {6, 1, 3},
       {Direction::XPlus, Direction::XPlus},
       {6, 4, 3},
       {6, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StageBuilder builder = Stage(c.liftCell);
    FusionAt(builder, {5, 2, 3});
    Start(builder, c.liftCell);
    // In the upright case the first turn only fuses the body, and the lift fires in the second.
    for (const GridPos& move : c.moves) ASSERT_GE(Turn(move), 0);
    ExpectSpent();
    ExpectBodyAt(c.cube, c.partner);
    EXPECT_EQ(Played(SEClipName::LIFT_UP), 1);
    stage.root->Destroy();
    Frames(1);
  }
}

TEST_F(LiftBlockTest, ALyingBodyStaysDownWhenTheCellAboveItsOtherCubeIsTaken) {
  StageBuilder builder = Stage({5, 1, 3});
  FusionAt(builder, {5, 2, 3});
  // The lift is under the block on (5, 2, 3), whose own way up is free. The obstacle is over the
  // other cube on (4, 2, 3), so the lift has to test the cells above the whole body.
  builder.Cell({4, 3, 3}, 'o');
  Start(builder, {5, 1, 3});
  ASSERT_GE(Turn(Direction::XPlus), 0);
  ASSERT_TRUE(ModelProvider::PlayerModel()->IsFusioned());
  ExpectReady();
  ExpectBodyAt({4, 2, 3}, GridPos(5, 2, 3));
  EXPECT_EQ(Played(SEClipName::LIFT_UP), 0);
}

TEST_F(LiftBlockTest, UndoPutsThePlatformBackWithItsLightOnAndTheBodyDown) {
  StageBuilder builder = Stage({6, 1, 3});
  FusionAt(builder, {5, 2, 3});
  Start(builder, {6, 1, 3});
  ASSERT_GE(Turn(Direction::XPlus), 0);
  // Taken after the fusing turn, so one undo must return to a body that is fused and lying flat.
  const BodySnapshot before = Snapshot();
  ASSERT_GE(Turn(Direction::XPlus), 0);
  ExpectSpent();

  ASSERT_TRUE(UndoManager::Undo());
  ExpectReady();
  ExpectSame(before, Snapshot());
  ExpectBodyAt({4, 2, 3}, GridPos(5, 2, 3));

  // Ready again: the same move lifts again.
  ASSERT_GE(Turn(Direction::XPlus), 0);
  ExpectSpent();
  ExpectBodyAt({6, 4, 3}, GridPos(6, 3, 3));
}

TEST_F(LiftBlockTest, ASpentLiftIsASolidBlockThatDoesNotFireAgain) {
  StageBuilder builder = Stage({4, 1, 3});
  Start(builder, {4, 1, 3});
  ASSERT_GE(Turn(Direction::XPlus), 0);
  ExpectSpent();
  // Off the platform to the floor beside it, and back onto it: it carries the cube.
  ASSERT_GE(Turn(Direction::XPlus), 0);
  ExpectBodyAt({5, 2, 3}, std::nullopt);
  played.clear();
  // The platform now fills (4, 2, 3), the cell the cube would tip into, so the turn ends with the
  // cube where it was.
  ASSERT_GE(Turn(Direction::XMinus), 0);
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), GridPos(5, 2, 3))
      << "the raised platform is a wall one cell high";
  EXPECT_EQ(Played(SEClipName::LIFT_UP), 0);
  ExpectSpent();
}

TEST_F(LiftBlockTest, ThePlatformOnlyMovesByOffsets) {
  StageBuilder builder = Stage({4, 1, 3});
  Start(builder, {4, 1, 3});
  LogCapture log;
  // Moves to an absolute cell are refused, each with one logged error, and the platform stays in
  // place. The routine form is finished as soon as it is started.
  platform->MoveImmediateTo({0, 0, 0});
  RoutineHandle move = platform->StartRoutine(platform->MoveTo({0, 0, 0}, 0.4f));
  EXPECT_TRUE(move.IsDone());
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  ExpectReady();
  // The light follows the height: off when the platform goes up by one, on again when the opposite
  // offset brings it home.
  platform->MoveImmediate({0, 1, 0});
  EXPECT_FALSE(platform->IsLightOn());
  platform->MoveImmediate({0, -1, 0});
  ExpectReady();
}

TEST_F(LiftBlockTest, TheTemplatePlatformCarriesTheCubeAndShowsItsLight) {
  StageBuilder builder(8, 6, 8);
  builder.Fill(1, '#').Spawn({3, 2, 3});
  TemplateAt<LiftBlockController>(builder, {4, 1, 3}, LiftBlockTemplate);
  Start(builder, {4, 1, 3});
  Transform& disc = platform->Renderer()->GetTransform();
  // The disc is drawn from the light's radius, and a frame is needed before its scale shows a
  // change.
  Frames(1);
  // The disc's x scale is a diameter, hence twice the radius.
  EXPECT_NEAR(disc.LocalScale().x, 2.0f * LiftedBlockController::LIGHT_ON_RADIUS, 1e-5f);

  ASSERT_GE(Turn(Direction::XPlus), 0);
  ExpectSpent();
  ExpectBodyAt({4, 3, 3}, std::nullopt);
  Frames(1);
  EXPECT_EQ(disc.LocalScale().x, 0.0f) << "a spent lift shows no light";
  // The platform's top is where the cube rests.
  const Transform& mesh = *platform->GetTransform().Children().front();
  // The centre of the mesh's top face in world space. With the platform raised to y 2 it lies at
  // 2.5, which is the underside of a cube centred at y 3.
  const float top = (mesh.LocalToWorldMatrix() * glm::vec4(0, 0.5f, 0, 1)).y;
  EXPECT_NEAR(top, 2.5f, 0.02f);

  ASSERT_TRUE(UndoManager::Undo());
  ExpectReady();
  Frames(1);
  EXPECT_NEAR(disc.LocalScale().x, 2.0f * LiftedBlockController::LIGHT_ON_RADIUS, 1e-5f);
}

// The one turn in which a cutter splits the body that a lift raises: the landing fuses the
// cube with the block, the body then covers the cutter's cells, and one of its cubes stands
// on the lift. Whichever acts first, the cube on the platform rides up with it, the cube
// cut off beside it stays, and each is drawn where the models have it.
struct CutDuringLiftCase {
  const char* name;
  GridPos lift;
  GridPos cutter;
  GridPos side;  // the cutter's second cell, from the cell above it
  GridPos spawn;
  GridPos block;
  GridPos direction;
  GridPos playerAfter;
  GridPos blockAfter;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const CutDuringLiftCase& c, std::ostream* os) {
  *os << c.name;
}

class CutDuringLiftTest : public LiftBlockTest,
                          public ::testing::WithParamInterface<CutDuringLiftCase> {};

// The landing, the fusion, the cut and the lift all happen in one turn, so the cube starts and
// ends it alone and one undo takes everything back.
TEST_P(CutDuringLiftTest, TheCubeOnThePlatformRidesUpAndTheOtherStays) {
  const CutDuringLiftCase& c = GetParam();
  StageBuilder builder(8, 6, 8);
  builder.Fill(1, '#').Spawn(c.spawn);
  LiftBlockAt(builder, c.lift);
  CutterBlockAt(builder, c.cutter, c.side);
  FusionAt(builder, c.block);
  Start(builder, c.lift);
  auto* cutter = stage.As<CutterBlockController>(c.cutter);
  ASSERT_NE(cutter, nullptr);
  // Capturing covers the turn and its undo, and either must run without an error in whichever
  // order the two blocks act.
  LogCapture log;

  ASSERT_GE(Turn(c.direction), 0);
  EXPECT_TRUE(cutter->IsCutterUp());
  ExpectSpent();
  // A null partner states that the body ended the turn split, with the player cube either raised
  // or left beside the lift.
  ExpectBodyAt(c.playerAfter, std::nullopt);
  EXPECT_EQ(ModelProvider::StageModel()->GetBlock(c.blockAfter), fusion);
  EXPECT_TRUE(Near(fusion->GetTransform().Position(), glm::vec3(c.blockAfter)));
  EXPECT_FALSE(fusion->IsFusioned());

  ASSERT_TRUE(UndoManager::Undo());
  // The block may stand on the ready lift, so the cell above it is not always empty.
  EXPECT_TRUE(Near(platform->GetTransform().Position(), glm::vec3(cell)));
  EXPECT_TRUE(platform->IsLightOn());
  // Back on the spawn cell the cube is not fused, because the fusion took place within the undone
  // turn.
  ExpectBodyAt(c.spawn, std::nullopt);
  EXPECT_EQ(ModelProvider::StageModel()->GetBlock(c.block), fusion);
  EXPECT_TRUE(Near(fusion->GetTransform().Position(), glm::vec3(c.block)));
  EXPECT_FALSE(cutter->IsCutterUp());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The cases cross who stands on the lift with which block acts first; the cutter is at z 1 and the
// lift at z 2 in those named for the cutter, the reverse in the others. In the first, the cube
// tips from (3, 2, 3) to (3, 2, 2) and fuses with the block on (3, 2, 1). The cutter watches
// exactly those two cells, so the body parts; the cube over the lift rises to (3, 3, 2) and the
// block stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, CutDuringLiftTest,
    ::testing::Values(CutDuringLiftCase{.name = "ThePlayerOnTheLiftTheCutterFirst",
                                        .lift = {3, 1, 2},
                                        .cutter = {3, 1, 1},
                                        .side = {0, 0, 1},
                                        .spawn = {3, 2, 3},
                                        .block = {3, 2, 1},
                                        .direction = Direction::ZMinus,
                                        .playerAfter = {3, 3, 2},
                                        .blockAfter = {3, 2, 1}},
                      CutDuringLiftCase{.name = "ThePlayerOnTheLiftTheLiftFirst",
                                        .lift = {3, 1, 1},
                                        .cutter = {3, 1, 2},
                                        .side = {0, 0, -1},
                                        .spawn = {3, 2, 0},
                                        .block = {3, 2, 2},
                                        .direction = Direction::ZPlus,
                                        .playerAfter = {3, 3, 1},
                                        .blockAfter = {3, 2, 2}},
                      CutDuringLiftCase{.name = "TheBlockOnTheLiftTheCutterFirst",
                                        .lift = {3, 1, 2},
                                        .cutter = {3, 1, 1},
                                        .side = {0, 0, 1},
                                        .spawn = {3, 2, 0},
                                        .block = {3, 2, 2},
                                        .direction = Direction::ZPlus,
                                        .playerAfter = {3, 2, 1},
                                        .blockAfter = {3, 3, 2}},
                      CutDuringLiftCase{.name = "TheBlockOnTheLiftTheLiftFirst",
                                        .lift = {3, 1, 1},
                                        .cutter = {3, 1, 2},
                                        .side = {0, 0, -1},
                                        .spawn = {3, 2, 3},
                                        .block = {3, 2, 1},
                                        .direction = Direction::ZMinus,
                                        .playerAfter = {3, 2, 2},
                                        .blockAfter = {3, 3, 1}}));

}  // namespace
}  // namespace tw::test

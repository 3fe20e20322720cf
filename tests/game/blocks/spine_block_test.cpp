/*
 * Plays turns on a small built stage to check that a body resting on a spine dies, ends the game
 * and comes back with a single undo. Start lays out the stage, Turn tips the body, and the checks
 * then read the game state, the model's cells and the cubes' meshes and kill effects. Game state,
 * undo history and player model are reached through static calls, so the checks see whatever the
 * last turn left there.
 */
#include <gtest/gtest.h>

#include "app/templates/special_block_templates.h"
#include "game/model/direction.h"
#include "support/turn_fixture.h"

namespace tw::test {
namespace {

using State = GameStateHandler::GameState;

// The cube starts at (3, 2, 3) on a floor at height 1; tipping +x lands it on (4, 2, 3),
// beside a fusion block on (5, 2, 3) when there is one.
class SpineBlockTest : public TurnTest {
 protected:
  // The floor fill comes first because the spines take over cells of it: a spine at (4, 1, 3) lies
  // in the floor layer, right under a cube at (4, 2, 3).
  void Start(std::vector<GridPos> spines, bool withFusionBlock) {
    StageBuilder builder(8, 6, 8);
    builder.Fill(1, '#').Spawn({3, 2, 3});
    if (withFusionBlock) FusionAt(builder, {5, 2, 3});
    for (const GridPos& p : spines) SpineBlockAt(builder, p);
    StartStage(builder);
  }
  // Player and fusion block offer the same two accessors through different classes, so each type
  // is tried by cast. A cube of neither type fails the ASSERT, which leaves only this helper; the
  // calling test runs on.
  void ExpectAlive(BlockBaseController* cube) const {
    const auto* killable = dynamic_cast<PlayerBlockController*>(cube);
    if (killable) {
      EXPECT_TRUE(killable->MeshRenderer()->Object().ActiveSelf());
      EXPECT_FALSE(killable->KillEffect()->ActiveSelf());
      return;
    }
    const auto* block = dynamic_cast<FusionBlockController*>(cube);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->MeshRenderer()->Object().ActiveSelf());
    EXPECT_FALSE(block->KillEffect()->ActiveSelf());
  }
};

TEST_F(SpineBlockTest, ABodyCubeRestingOnASpineIsKilled) {
  struct Case {
    const char* name;
    GridPos spine;
    bool fusion;
    bool dies;
  };
  // After the turn the cells under the body are (4, 1, 3) and, when fused, (5, 1, 3). So a spine
  // at (5, 1, 3) kills the fused body but spares the lone cube, and one at (4, 0, 3) still has the
  // floor layer between it and the cube.
  const Case cases[] = {
      {"lone cube on the spine", {4, 1, 3}, false, true},
      {"fused body, the cube on the spine", {4, 1, 3}, true, true},
      {"fused body, the partner on the spine", {5, 1, 3}, true, true},
      {"lone cube beside the spine", {5, 1, 3}, false, false},
      {"lone cube two cells above the spine", {4, 0, 3}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start({c.spine}, c.fusion);
    ASSERT_GE(Turn(Direction::XPlus), 0);
    const PlayerModel& model = *ModelProvider::PlayerModel();
    EXPECT_EQ(model.OriginalPlayerPos(), GridPos(4, 2, 3));
    EXPECT_EQ(model.IsFusioned(), c.fusion);
    if (c.dies) {
      EXPECT_EQ(GameStateHandler::Current(), State::GameOver);
      EXPECT_FALSE(player->MeshRenderer()->Object().ActiveSelf());
      EXPECT_TRUE(player->KillEffect()->ActiveSelf());
      // One spine under either half is enough to kill both halves.
      if (c.fusion) {
        EXPECT_FALSE(fusion->MeshRenderer()->Object().ActiveSelf());
        EXPECT_TRUE(fusion->KillEffect()->ActiveSelf());
      }
    } else {
      EXPECT_EQ(GameStateHandler::Current(), State::Play);
      ExpectAlive(player);
    }
    // Each case builds its own stage, so the old one is destroyed and given a frame before the
    // next Start.
    stage.root->Destroy();
    Frames(1);
  }
}

TEST_F(SpineBlockTest, OneUndoRevivesTheBodyWhereTheFatalTurnFoundItAndReturnsToPlay) {
  Start({{6, 1, 3}}, true);
  ASSERT_GE(Turn(Direction::XPlus), 0);
  // Taken after the fusing turn, with the body lying on (4, 2, 3) and (5, 2, 3), so the undo has
  // to bring back a fused body and not the spawn.
  const BodySnapshot before = Snapshot();
  const int steps = UndoManager::StepCount();
  // Standing up over (6, 1, 3): the fusion block below, on the spine.
  ASSERT_GE(Turn(Direction::XPlus), 0);
  ASSERT_EQ(GameStateHandler::Current(), State::GameOver);
  // The death belongs to the step of the turn that caused it; a step of its own would need a
  // second undo.
  EXPECT_EQ(UndoManager::StepCount(), steps + 1);
  // A dead body does not tip.
  Input(Direction::XMinus);
  Frames(1);
  EXPECT_FALSE(InputRouter::IsActionDoing());

  ASSERT_TRUE(UndoManager::Undo());
  EXPECT_EQ(GameStateHandler::Current(), State::Play);
  EXPECT_EQ(UndoManager::StepCount(), steps);
  ExpectSame(before, Snapshot());
  ExpectAlive(player);
  ExpectAlive(fusion);
  EXPECT_TRUE(player->FusionEdge()->ActiveSelf());
  EXPECT_TRUE(fusion->FusionEdge()->ActiveSelf());
  EXPECT_TRUE(Visible(player->MeshRenderer()));

  // Back in play: the body moves again.
  ASSERT_GE(Turn(Direction::ZPlus), 0);
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), GridPos(4, 2, 4));
}

// Here a single turn moves, fuses and kills, with a spine under each half. One undo must take all
// of it back, to the spawn cell (3, 2, 3).
TEST_F(SpineBlockTest, TwoSpinesUnderOneBodyStillTakeOneUndo) {
  Start({{4, 1, 3}, {5, 1, 3}}, true);
  ASSERT_GE(Turn(Direction::XPlus), 0);
  ASSERT_EQ(GameStateHandler::Current(), State::GameOver);
  ASSERT_TRUE(UndoManager::Undo());
  EXPECT_EQ(GameStateHandler::Current(), State::Play);
  ExpectAlive(player);
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), GridPos(3, 2, 3));
}

TEST_F(SpineBlockTest, TheTemplateSpineIsSolidAndKills) {
  StageBuilder builder(8, 6, 8);
  builder.Fill(1, '#').Spawn({3, 2, 3});
  // This spine is built from the game's own template rather than by SpineBlockAt. The cube coming
  // to rest at (4, 2, 3) shows that it carries weight like floor.
  TemplateAt<SpineBlockController>(builder, {4, 1, 3}, SpineBlockTemplate);
  StartStage(builder);
  ASSERT_GE(Turn(Direction::XPlus), 0);
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), GridPos(4, 2, 3));
  EXPECT_EQ(GameStateHandler::Current(), State::GameOver);
}

}  // namespace
}  // namespace tw::test

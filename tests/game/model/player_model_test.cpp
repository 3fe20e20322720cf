/*
 * Tests the PlayerModel as the holder of the body: the player cube with its position and, after a
 * join, a partner cube with its own. The tests follow the body through look-ups by cell, kill and
 * revive, undoing a move, and joining and losing a partner. The rule behind most of the checks is
 * that a partner position and a partner block exist together or not at all.
 */
#include "game/model/player_model.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/stage_builder.h"

namespace tw::test {
namespace {

TEST_F(RulesTest, FreshPlayerModelHoldsTheLoneCubeAtTheSpawn) {
  TestStage stage = StageBuilder(8, 6, 8).Fill(1, '#').Spawn({3, 2, 3}).Build();
  PlayerModel& body = *ModelProvider::PlayerModel();
  EXPECT_EQ(body.GetPlayerPosList(), PlayerPosList{GridPos(3, 2, 3)});
  EXPECT_EQ(body.GetPlayerList(), PlayerBlockList{stage.player});
  EXPECT_EQ(body.OriginalPlayer(), stage.player);
  EXPECT_FALSE(body.FusionedPlayerPos().has_value());
  EXPECT_EQ(body.FusionedPlayer(), nullptr);

  // Every call hands out a list of its own.
  PlayerPosList list = body.GetPlayerPosList();
  // Changing and growing the returned list must not reach the model, so callers may edit what they
  // get.
  list[0] = GridPos(9, 9, 9);
  list.push_back(GridPos(1, 1, 1));
  EXPECT_EQ(body.GetPlayerPosList(), PlayerPosList{GridPos(3, 2, 3)});
}

TEST_F(RulesTest, PlayerLookUpByCell) {
  TestStage stage = StageBuilder(8, 6, 8).Fill(1, '#').Layer(2, "\n\n\n...PF").Build();
  BlockBaseController* partner = stage.At({4, 2, 3});
  PlayerModel& body = *ModelProvider::PlayerModel();
  EXPECT_EQ(body.GetPlayer({4, 2, 3}), nullptr) << "not yet part of the body";
  stage.Fuse();
  EXPECT_EQ(body.GetPlayer({3, 2, 3}), stage.player);
  EXPECT_EQ(body.GetPlayer({4, 2, 3}), partner);
  EXPECT_EQ(body.GetPlayer({5, 2, 3}), nullptr);
  // The player comes first and the partner second. The extra parentheses are needed because the
  // macro would otherwise split its arguments at the comma between the two elements; braces do not
  // protect it.
  EXPECT_EQ(body.GetPlayerPosList(), (PlayerPosList{GridPos(3, 2, 3), GridPos(4, 2, 3)}));
  EXPECT_EQ(body.GetPlayerList(), (PlayerBlockList{stage.player, partner}));
}

TEST_F(RulesTest, KillAndReviveReachEveryCubeOfTheBody) {
  TestStage stage = StageBuilder(8, 6, 8).Fill(1, '#').Layer(2, "\n\n\n...PF").Build();
  TestBodyBlock* partner = stage.FusionBlockAt({4, 2, 3});
  PlayerModel& body = *ModelProvider::PlayerModel();

  body.Kill();
  body.UnKill();
  // The counters add up over the whole test, so the player's kill count is 1 here and 2 after the
  // fused kill, while the partner's starts only with the join.
  EXPECT_EQ(stage.player->killCount, 1);
  EXPECT_EQ(stage.player->unKillCount, 1);
  EXPECT_EQ(partner->killCount, 0) << "a lone player touches only its own cube";
  EXPECT_EQ(partner->unKillCount, 0);

  stage.Fuse();
  body.Kill();
  body.UnKill();
  EXPECT_EQ(stage.player->killCount, 2);
  EXPECT_EQ(partner->killCount, 1);
  EXPECT_EQ(partner->unKillCount, 1);

  // Once removed from the body, the partner must no longer receive kills, so its count stays at 1.
  body.DeleteFusionedPlayer();
  body.Kill();
  EXPECT_EQ(partner->killCount, 1);
  EXPECT_FALSE(body.IsFusioned());
  EXPECT_EQ(body.FusionedPlayer(), nullptr);
}

TEST_F(RulesTest, RestoringACopyOfBothPositionsUndoesAMove) {
  TestStage stage = StageBuilder(8, 6, 8).Fill(1, '#').Layer(2, "\n\n\n...PF").Build();
  PlayerModel& body = *ModelProvider::PlayerModel();

  // Alone: the copy has no partner, and restoring it leaves none.
  GridPos before = body.OriginalPlayerPos();
  // Both values are held as copies. A reference into the model could change with the move, and
  // restoring it would then undo nothing.
  OptionalGridPos partnerBefore = body.FusionedPlayerPos();
  body.UpdatePlayerPos({2, 2, 3}, {});
  body.UpdatePlayerPos(before, partnerBefore);
  EXPECT_EQ(body.GetPlayerPosList(), PlayerPosList{GridPos(3, 2, 3)});
  EXPECT_FALSE(body.FusionedPlayerPos().has_value());

  stage.Fuse();
  before = body.OriginalPlayerPos();
  partnerBefore = body.FusionedPlayerPos();
  // Two arguments move both cubes in one call, here from lying along X to standing with the
  // partner below.
  body.UpdatePlayerPos({5, 3, 3}, GridPos{5, 2, 3});
  body.UpdatePlayerPos(before, partnerBefore);
  EXPECT_EQ(body.GetPlayerPosList(), (PlayerPosList{GridPos(3, 2, 3), GridPos(4, 2, 3)}));
}

TEST_F(RulesTest, PartnerPositionExistsExactlyWhileThereIsAPartner) {
  TestStage stage = StageBuilder(8, 6, 8).Fill(1, '#').Layer(2, "\n\n\n.#.PF").Build();
  PlayerModel& body = *ModelProvider::PlayerModel();
  LogCapture log;

  // A partner position for a lone player has no cube to belong to.
  body.UpdatePlayerPos({2, 2, 3}, GridPos{2, 3, 3});
  EXPECT_FALSE(body.FusionedPlayerPos().has_value());

  // A block without a kill behaviour, or none at all, cannot join.
  EXPECT_FALSE(body.SetFusionedPlayer({1, 2, 3}, stage.At({1, 2, 3})));
  EXPECT_FALSE(body.SetFusionedPlayer({1, 2, 3}, nullptr));
  EXPECT_FALSE(body.IsFusioned());
  EXPECT_EQ(body.FusionedPlayer(), nullptr);
  // The count covers the dropped partner position and both refused joins: two errors over three
  // calls.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);

  // A fused body given no partner position keeps its partner where it was.
  body.UpdatePlayerPos({3, 2, 3}, {});
  stage.Fuse();
  // Emptied so that the single error expected below can only come from the next update.
  log.Clear();
  body.UpdatePlayerPos({3, 2, 2}, {});
  EXPECT_EQ(body.OriginalPlayerPos(), GridPos(3, 2, 2));
  EXPECT_EQ(body.FusionedPlayerPos(), GridPos(4, 2, 3));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace tw::test

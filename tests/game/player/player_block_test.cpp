/*
 * Drives a player cube in a simulated scene and checks its pop-in, move, fusion edge, kill and
 * revive, reuse and clear animation. Most tests build a small stage in the fixture, call the cube
 * directly, then step frames with Frames(FramesFor(seconds)) and compare transforms, renderer
 * visibility, active flags and played sounds. Game state is shared through the static
 * GameStateHandler, so tests that depend on it load and initialize a stage before going on to play
 * or clear. Expected times are sums of animation parts, which is why the number of frames stepped
 * before each check matters.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/euler.h"
#include "engine/tween/tweens.h"
#include "support/turn_fixture.h"

namespace tw::test {
namespace {

using GameState = GameStateHandler::GameState;

class PlayerBlockTest : public PlayerSceneTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the stage is built into the scene it prepares.
    PlayerSceneTest::SetUp();
    StageBuilder builder(8, 6, 8);
    builder.Fill(1, '#').Spawn({3, 2, 3});
    BuildStage(builder);
  }
};

TEST_F(PlayerBlockTest, PopInAppearsAtDelayAndHandsOverAfterTheHop) {
  ASSERT_NE(player, nullptr);
  const glm::vec3 home = player->GetTransform().Position();
  // Stays -1 if the callback never runs, which fails the timing check below. Both counters live
  // outside the loop because the callback captures them by reference and records the frame being
  // stepped.
  int calledAt = -1;
  int frame = 0;
  player->Show(1.1f, [&] { calledAt = frame; });
  EXPECT_FALSE(Visible(player->MeshRenderer()));
  EXPECT_EQ(player->GetTransform().LocalScale(), glm::vec3(0.0f));

  int visibleAt = -1;
  float highest = home.y;
  // Two seconds outlast the whole pop-in, which ends at about 1.34, so the checks after the loop
  // see the settled pose.
  for (frame = 1; frame <= FramesFor(2.0); ++frame) {
    Frames(1);
    if (visibleAt < 0 && Visible(player->MeshRenderer())) visibleAt = frame;
    highest = std::max(highest, player->GetTransform().Position().y);
  }
  EXPECT_NEAR(visibleAt, FramesFor(1.1), 1);
  // The hand-over comes 0.24 s after the cube appears: 1.1 + 0.24 = 1.34.
  EXPECT_NEAR(calledAt, FramesFor(1.34), 1);
  // Height is sampled once per frame, so the peak of the one-unit hop can fall between two
  // samples; hence the wider tolerance.
  EXPECT_NEAR(highest, home.y + 1.0f, 0.05f);
  EXPECT_TRUE(Near(player->GetTransform().Position(), home));
  EXPECT_TRUE(Near(player->GetTransform().LocalScale(), glm::vec3(1.0f)));
  EXPECT_TRUE(SameRotation(player->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0)));
  EXPECT_EQ(Played(SEClipName::SHOW_PLAYER), 1);
}

TEST_F(PlayerBlockTest, PopInWithoutCallbackCompletes) {
  player->Show(0.0f, nullptr);
  Frames(FramesFor(0.3));
  EXPECT_FALSE(player->ShowSequence().IsActive());
  EXPECT_TRUE(Visible(player->MeshRenderer()));
}

TEST_F(PlayerBlockTest, MoveSettlesARunningPopInFirst) {
  const glm::vec3 home = player->GetTransform().Position();
  bool handedOver = false;
  player->Show(1.1f, [&] { handedOver = true; });
  // Three frames are far short of the 1.1 s delay, so the cube is still waiting to appear when the
  // move begins.
  Frames(3);
  RoutineHandle move =
      steps->GetComponent<PlayerManager>()->StartRoutine(player->Move(GridPos(1, 0, 0), 0.2f));
  // The hop and the half turn are done before the move starts from the cell.
  EXPECT_TRUE(handedOver);
  // No frame has passed since the routine started, so Move must finish the pop-in at once rather
  // than over later frames.
  EXPECT_TRUE(Near(player->GetTransform().LocalScale(), glm::vec3(1.0f)));
  EXPECT_TRUE(SameRotation(player->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0)));
  FramesUntil([&] { return move.IsDone(); }, 60);
  EXPECT_TRUE(Near(player->GetTransform().Position(), home + glm::vec3(1, 0, 0)));
}

TEST_F(PlayerBlockTest, InitializeDuringPopInResetsWithoutStartingPlay) {
  GameStateHandler::OnLoad({1, 1, 0});
  GameStateHandler::OnInitialize(data);
  player->Show(1.1f, [] { GameStateHandler::OnPlay(); });
  player->Fusion(GridPos(1, 0, 0));
  player->Kill();
  // At 1.2 s the cube is inside its hop (1.1 to 1.34), so the callback that would start play is
  // still pending.
  Frames(FramesFor(1.2));

  // A new stage is built before the pop-in lands.
  GameStateHandler::OnLoad({1, 2, 0});
  GameStateHandler::OnInitialize(data);
  player = manager->CreatePlayer(data);
  EXPECT_EQ(GameStateHandler::Current(), GameState::Initialize);
  EXPECT_FALSE(player->IsFusioned());
  EXPECT_FALSE(Visible(player->MeshRenderer()));
  // The cube is hidden through its renderer while its object stays active.
  EXPECT_TRUE(player->MeshRenderer()->Object().ActiveSelf());
  EXPECT_FALSE(player->FusionEdge()->ActiveSelf());
  EXPECT_FALSE(player->KillEffect()->ActiveSelf());
  // Without the reset the old pop-in would land within this wait, as 1.2 + 0.5 is past 1.34, and
  // its callback would switch the state to Play.
  Frames(FramesFor(0.5));
  EXPECT_EQ(GameStateHandler::Current(), GameState::Initialize);
}

// The name becomes the test's suffix, so it must be unique and made of characters GoogleTest
// accepts in names.
struct EdgeCase {
  std::string name;
  GridPos direction;
  glm::vec3 euler;
};

class FusionEdgeTest : public PlayerBlockTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(FusionEdgeTest, EdgeSitsOnTheJoinedFace) {
  const EdgeCase& c = GetParam();
  player->Fusion(c.direction);
  SceneObject* edge = player->FusionEdge();
  ASSERT_NE(edge, nullptr);
  EXPECT_TRUE(edge->ActiveSelf());
  EXPECT_TRUE(player->IsFusioned());
  // The edge lies 0.367 from the cube's centre along the joined direction; for ZMinus that is the
  // same x and y with z lower by 0.367.
  const glm::vec3 expected = player->GetTransform().Position() + 0.367f * glm::vec3(c.direction);
  EXPECT_TRUE(Near(edge->GetTransform().Position(), expected));
  EXPECT_TRUE(SameRotation(edge->GetTransform().Rotation(), EulerToQuat(c.euler)));
}

INSTANTIATE_TEST_SUITE_P(Directions, FusionEdgeTest,
                         ::testing::Values(EdgeCase{"XPlus", {1, 0, 0}, {90, 90, 0}},
                                           EdgeCase{"XMinus", {-1, 0, 0}, {-90, 90, 0}},
                                           EdgeCase{"ZPlus", {0, 0, 1}, {0, 90, 90}},
                                           EdgeCase{"ZMinus", {0, 0, -1}, {0, 90, -90}},
                                           EdgeCase{"Up", {0, 1, 0}, {0, 180, 0}},
                                           EdgeCase{"Down", {0, -1, 0}, {0, 0, 0}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PlayerBlockTest, SecondFusionKeepsTheFirstEdge) {
  player->Fusion(GridPos(1, 0, 0));
  // Held by value, so a later shift of the edge would show up in the comparison.
  const glm::vec3 first = player->FusionEdge()->GetTransform().Position();
  player->Fusion(GridPos(0, 0, 1));
  EXPECT_TRUE(Near(player->FusionEdge()->GetTransform().Position(), first));
  player->UnFusion();
  EXPECT_FALSE(player->FusionEdge()->ActiveSelf());
  // One UnFusion already undid both Fusion calls; a repeat on an unfused cube must change nothing.
  player->UnFusion();
  EXPECT_FALSE(player->IsFusioned());
}

TEST_F(PlayerBlockTest, KillAndReviveShowTheEdgeOnlyWhenFused) {
  player->Show(0.0f, nullptr);
  Frames(FramesFor(0.3));
  player->Kill();
  EXPECT_FALSE(Visible(player->MeshRenderer()));
  EXPECT_TRUE(player->KillEffect()->ActiveSelf());
  player->UnKill();
  EXPECT_TRUE(Visible(player->MeshRenderer()));
  EXPECT_FALSE(player->FusionEdge()->ActiveSelf());
  EXPECT_FALSE(player->KillEffect()->ActiveSelf());

  // Fused this time: killing hides the edge but keeps the fusion, so reviving brings the edge
  // back.
  player->Fusion(GridPos(0, 0, 1));
  player->Kill();
  EXPECT_FALSE(player->FusionEdge()->ActiveSelf());
  player->UnKill();
  EXPECT_TRUE(player->FusionEdge()->ActiveSelf());
}

TEST_F(PlayerBlockTest, GeneratorReusesTheOneCube) {
  EXPECT_EQ(&player->GetTransform().Parent()->Object(), steps);
  // Spoils rotation and scale so that the checks below prove a reused cube is reset, not merely
  // moved.
  player->GetTransform().SetLocalEulerAngles({0, 0, 90});
  player->GetTransform().SetLocalScale({1, 0.5f, 1});

  GameStateHandler::OnLoad({1, 2, 0});
  EXPECT_FALSE(player->Object().ActiveSelf());

  data.SpawnPos = {5, 3, 2};
  PlayerBlockController* again = manager->CreatePlayer(data);
  EXPECT_EQ(again, player);
  EXPECT_TRUE(player->Object().ActiveSelf());
  EXPECT_TRUE(Near(player->GetTransform().Position(), {5, 3, 2}));
  EXPECT_TRUE(SameRotation(player->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0)));
  EXPECT_TRUE(Near(player->GetTransform().LocalScale(), glm::vec3(1.0f)));
  // A second cube made beside the first would raise this count.
  EXPECT_EQ(steps->GetTransform().ChildCount(), 1);
}

// Runs without the scene fixture, so it resets the engine itself before and after to keep its
// object out of other tests.
TEST(PlayerGeneratorAlone, NoTemplateGivesNothing) {
  Engine::Reset();
  SceneObject& object = SceneObject::Create("Steps");
  auto& generator = object.AddComponent<PlayerGenerator>(nullptr, &object.GetTransform());
  LogCapture logs;
  EXPECT_EQ(generator.CreatePlayer({1, 1, 1}), nullptr);
  EXPECT_EQ(logs.Count(LogLevel::Error), 1);
  // Must also cope with there being no player to destroy.
  generator.DestroyPlayer();
  Engine::Reset();
}

class PlayerClearTest : public PlayerSceneTest {};

TEST_F(PlayerClearTest, FusedBodySpinsAboutItsCentreAndDropsIntoTheGoal) {
  GameStateHandler::OnLoad({1, 1, 0});
  GameStateHandler::OnInitialize(data);
  StageBuilder builder(8, 6, 8);
  builder.Fill(1, '#').Spawn({3, 2, 3});
  // The fusion block sits directly on the player at (3, 2, 3), which puts the centre of the joined
  // body at (3, 2.5, 3).
  FusionAt(builder, {3, 3, 3});
  BuildStage(builder);
  ASSERT_NE(fusion, nullptr);
  // Each cube is told the direction of the other: down for the upper one, up for the player.
  fusion->Fusion(GridPos(0, -1, 0));
  player->Fusion(GridPos(0, 1, 0));
  ModelProvider::FusionModel()->Fusion();
  ASSERT_TRUE(ModelProvider::PlayerModel()->IsFusioned());

  GameStateHandler::OnPlay();
  GameStateHandler::OnClear();

  SceneObject* center = manager->CenterParent();
  ASSERT_NE(center, nullptr);
  EXPECT_EQ(center->Name(), "TmpPlayerCenterParent");
  EXPECT_TRUE(Near(center->GetTransform().Position(), {3, 2.5f, 3}));
  EXPECT_EQ(player->GetTransform().Parent(), &center->GetTransform());
  EXPECT_EQ(fusion->GetTransform().Parent(), &center->GetTransform());

  Frames(FramesFor(0.7));
  // Lifted by 0.4 and stretched, the body still around its centre.
  EXPECT_NEAR(center->GetTransform().Position().y, 2.9f, 0.02f);
  EXPECT_TRUE(Near(center->GetTransform().LocalScale(), {0.6f, 1.25f, 0.6f}, 0.02f));
  EXPECT_EQ(Played(SEClipName::GOAL_PLAYER_UP), 1);
  EXPECT_TRUE(player->Object().ActiveSelf());

  Frames(FramesFor(0.2));
  EXPECT_EQ(Played(SEClipName::GOAL_PLAYER_DOWN), 1);
  for (BlockBaseController* cube :
       {static_cast<BlockBaseController*>(player), static_cast<BlockBaseController*>(fusion)}) {
    EXPECT_FALSE(cube->Object().ActiveSelf());
    // Both cubes leave the temporary centre, yet the world heights checked below must survive the
    // change of parent.
    EXPECT_EQ(cube->GetTransform().Parent(), &steps->GetTransform());
  }
  // 0.4 up, 1.9 down and squashed to half height about the centre.
  EXPECT_NEAR(player->GetTransform().Position().y, 2.5f - 1.5f - 0.25f, 0.02f);
  // Cube centres start 0.5 from the middle, and half height makes that 0.25. The middle ends at
  // 2.5 + 0.4 - 1.9 = 1.0, so the player rests at 0.75 and the fusion block at 1.25.
  EXPECT_NEAR(fusion->GetTransform().Position().y, 2.5f - 1.5f + 0.25f, 0.02f);
}

}  // namespace
}  // namespace tw::test

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/kit/renderer_switch.h"
#include "game/blocks/cutter_block_controller.h"
#include "game/blocks/fusion_block_controller.h"
#include "game/blocks/lift_block_controller.h"
#include "game/blocks/lifted_block_controller.h"
#include "game/input/input_router.h"
#include "game/model/player_model.h"
#include "game/model/stage_model.h"
#include "game/player/player_block_controller.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

using State = GameStateHandler::GameState;

bool Visible(const RendererSwitch* mesh) {
  return mesh && mesh->IsOn() && mesh->Object().ActiveInHierarchy();
}

// The body's cells as the player model has them.
struct Body {
  GridPos player{0};
  OptionalGridPos partner;
  bool operator==(const Body&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Body& b) {
  out << "(" << b.player.x << "," << b.player.y << "," << b.player.z << ")";
  if (b.partner) out << " + (" << b.partner->x << "," << b.partner->y << "," << b.partner->z << ")";
  return out;
}

// Undo of the turns that end badly or change the stage, through the real game scene on
// small stages: one undo input takes the whole turn back, on screen as well as in the models.
class UndoInSceneTest : public test::GameTest {
 protected:
  bool Start(std::vector<std::string> layers) { return StartOnLayers(std::move(layers)); }
  // One move by its arrow key, until the turn has ended.
  void Turn(Key key) {
    Tap(key);
    ASSERT_TRUE(InputRouter::IsActionDoing());
    ASSERT_GE(FramesUntil([] { return !InputRouter::IsActionDoing(); }, 300), 0);
  }
  void Undo() {
    Tap(Key::Z);
    Frames(1);
  }

  static Body Now() {
    const PlayerModel* model = ModelProvider::PlayerModel();
    return {model->OriginalPlayerPos(), model->FusionedPlayerPos()};
  }
  static PlayerBlockController* Cube() {
    return dynamic_cast<PlayerBlockController*>(ModelProvider::PlayerModel()->OriginalPlayer());
  }
  FusionBlockController* Partner() { return Find<FusionBlockController>(); }

  // Both cubes drawn alive, where the model has them.
  void ExpectShownAt(const Body& body) {
    EXPECT_EQ(Now(), body);
    PlayerBlockController* cube = Cube();
    ASSERT_NE(cube, nullptr);
    EXPECT_TRUE(Visible(cube->MeshRenderer()));
    EXPECT_FALSE(cube->KillEffect()->ActiveSelf());
    EXPECT_LT(glm::length(cube->GetTransform().Position() - glm::vec3(body.player)), 1e-3f);
    if (FusionBlockController* partner = Partner()) {
      EXPECT_TRUE(Visible(partner->MeshRenderer()));
      EXPECT_FALSE(partner->KillEffect()->ActiveSelf());
      if (body.partner) {
        EXPECT_LT(glm::length(partner->GetTransform().Position() - glm::vec3(*body.partner)),
                  1e-3f);
      }
    }
  }
};

TEST_F(UndoInSceneTest, UndoOfAFatalTurnBringsThePlayBackWithTheCubesShownWhereTheTurnFoundThem) {
  struct Case {
    std::string name;
    std::vector<std::string> layers;
    std::vector<Key> before;  // moves that set the body up
    Key fatal;
    Key next;  // a safe move from where the body stood
  };
  const Case cases[] = {
      {"a single cube on a spine", {"#S#\n###", "P..\n..."}, {}, Key::Right, Key::Up},
      // Fused, stood up, then tipped flat with one cube onto the spine.
      {"a fused body on a spine",
       {"####S", "P.F.."},
       {Key::Right, Key::Right},
       Key::Right,
       Key::Left},
      {"a single cube off the edge", {"###\n###", "P..\n..."}, {}, Key::Left, Key::Up},
      {"a fused body off the edge",
       {"####", "P.F."},
       {Key::Right, Key::Right},
       Key::Right,
       Key::Left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    ForgetProcessState();
    ASSERT_TRUE(Start(c.layers));
    for (Key key : c.before) Turn(key);
    const Body before = Now();
    const int steps = UndoManager::StepCount();
    Turn(c.fatal);
    ASSERT_EQ(GameStateHandler::Current(), State::GameOver);
    Undo();
    EXPECT_EQ(GameStateHandler::Current(), State::Play);
    EXPECT_EQ(UndoManager::StepCount(), steps);
    ExpectShownAt(before);
    // And the game goes on from there.
    Turn(c.next);
    EXPECT_EQ(GameStateHandler::Current(), State::Play);
  }
}

TEST_F(UndoInSceneTest, SpineKillIsShownUntilTheUndo) {
  ASSERT_TRUE(Start({"#S#", "P.."}));
  Turn(Key::Right);
  ASSERT_EQ(GameStateHandler::Current(), State::GameOver);
  EXPECT_FALSE(Visible(Cube()->MeshRenderer()));
  EXPECT_TRUE(Cube()->KillEffect()->ActiveSelf());
  // Moves are not played in a lost game; the undo is.
  Tap(Key::Left);
  Frames(2);
  EXPECT_EQ(GameStateHandler::Current(), State::GameOver);
  Undo();
  EXPECT_TRUE(Visible(Cube()->MeshRenderer()));
  EXPECT_FALSE(Cube()->KillEffect()->ActiveSelf());
}

TEST_F(UndoInSceneTest, UndoOfACutRestoresTheFusedBodyAndTheLoweredBladeInOneStep) {
  // Fused, stood up on x = 3, then tipped flat across the cutter at x = 4 and its +x side.
  ASSERT_TRUE(Start({"####>#", "P.F..."}));
  Turn(Key::Right);
  Turn(Key::Right);
  const Body upright = Now();
  ASSERT_TRUE(upright.partner);
  CutterBlockController* cutter = Find<CutterBlockController>();
  ASSERT_NE(cutter, nullptr);
  const int steps = UndoManager::StepCount();

  Turn(Key::Right);
  ASSERT_TRUE(cutter->IsCutterUp());
  EXPECT_FALSE(ModelProvider::PlayerModel()->IsFusioned());
  EXPECT_FALSE(Cube()->IsFusioned());
  EXPECT_FALSE(Cube()->FusionEdge()->ActiveSelf());
  EXPECT_EQ(UndoManager::StepCount(), steps + 1);

  Undo();
  EXPECT_EQ(UndoManager::StepCount(), steps);
  EXPECT_FALSE(cutter->IsCutterUp());
  EXPECT_FLOAT_EQ(cutter->CutterMain()->LocalPosition().y,
                  CutterBlockController::CUTTER_DEFAULT_POS_Y);
  EXPECT_FLOAT_EQ(cutter->CutterMain()->LocalScale().z,
                  CutterBlockController::CUTTER_DEFAULT_SCALE_Z);
  ExpectShownAt(upright);
  EXPECT_TRUE(ModelProvider::PlayerModel()->IsFusioned());
  EXPECT_TRUE(Cube()->IsFusioned());
  EXPECT_TRUE(Partner()->IsFusioned());
  EXPECT_TRUE(Cube()->FusionEdge()->ActiveSelf());
  EXPECT_TRUE(Partner()->FusionEdge()->ActiveSelf());
  // The partner rides with the body again, not in the stage grid.
  EXPECT_EQ(ModelProvider::StageModel()->GetBlock(*upright.partner), nullptr);
}

TEST_F(UndoInSceneTest, UndoOfALiftPutsThePlatformBackWithItsLightOn) {
  ASSERT_TRUE(Start({"#L#", "P.."}));
  LiftBlockController* lift = Find<LiftBlockController>();
  LiftedBlockController* platform = Find<LiftedBlockController>();
  ASSERT_NE(lift, nullptr);
  ASSERT_NE(platform, nullptr);
  const glm::vec3 home = platform->GetTransform().Position();
  const GridPos liftable = GridPos(glm::round(home)) + GridPos(0, 1, 0);
  ASSERT_TRUE(platform->IsLightOn());
  const Body spawn = Now();

  Turn(Key::Right);
  EXPECT_EQ(Now().player, liftable + GridPos(0, 1, 0));
  EXPECT_FALSE(platform->IsLightOn());
  EXPECT_EQ(ModelProvider::StageModel()->GetBlock(liftable), platform);

  Undo();
  EXPECT_TRUE(platform->IsLightOn());
  EXPECT_LT(glm::length(platform->GetTransform().Position() - home), 1e-3f);
  EXPECT_EQ(ModelProvider::StageModel()->GetBlock(liftable), nullptr);
  ExpectShownAt(spawn);
  // Ready again: the same move lifts once more.
  Turn(Key::Right);
  EXPECT_EQ(Now().player, liftable + GridPos(0, 1, 0));
  EXPECT_FALSE(platform->IsLightOn());
}

}  // namespace
}  // namespace tw

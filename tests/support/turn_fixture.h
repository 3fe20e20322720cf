#pragma once

// A small game scene built by hand for the player and turn tests:
//
//   Game
//     Steps            playerParent: generator, manager, router, executor and its steps
//       Player         the cube made from the test template (Mesh, FusionEdge, KillEffect)
//     Stage            the grid from StageBuilder; 'F' is a real fusion block
//
// Sounds go to a silent output and are counted by name.

#include <map>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "common/kit/renderer_switch.h"
#include "common/services/audio/audio_test_clips.h"
#include "common/services/audio/se_manager.h"
#include "common/services_fixture.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/blocks/bell_effect_controller.h"
#include "game/blocks/cutter_block_controller.h"
#include "game/blocks/fusion_block_controller.h"
#include "game/blocks/goal_block_controller.h"
#include "game/blocks/lift_block_controller.h"
#include "game/blocks/lifted_block_controller.h"
#include "game/blocks/spine_block_controller.h"
#include "game/input/input_controller.h"
#include "game/input/input_router.h"
#include "game/model/model_provider.h"
#include "game/player/player_block_controller.h"
#include "game/player/player_generator.h"
#include "game/player/player_manager.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"
#include "game/turn/player_action_executor.h"
#include "game/turn/player_fusioner.h"
#include "game/turn/player_gravitier.h"
#include "game/turn/player_rotator.h"
#include "support/stage_builder.h"

namespace tw::test {

// A block template: a mesh child that a kill hides, an edge and a kill effect, both hidden.
struct BodyParts {
  RendererSwitch* mesh;
  SceneObject* edge;
  SceneObject* effect;
};

inline BodyParts MakeBodyParts(SceneObject& object) {
  SceneObject& mesh = SceneObject::Create("Mesh", &object.GetTransform());
  SceneObject& edge = SceneObject::Create("FusionEdge", &object.GetTransform());
  SceneObject& effect = SceneObject::Create("KillEffect", &object.GetTransform());
  edge.SetActive(false);
  effect.SetActive(false);
  return {&mesh.AddComponent<RendererSwitch>(), &edge, &effect};
}

inline PlayerBlockController& MakePlayerCube(Transform& parent) {
  SceneObject& object = SceneObject::Create("Player", &parent);
  BodyParts parts = MakeBodyParts(object);
  auto& cube = object.AddComponent<PlayerBlockController>(parts.mesh, parts.edge, parts.effect);
  cube.SetBlockData({true, false});
  return cube;
}

inline FusionBlockController& MakeFusionBlock(SceneObject& object) {
  BodyParts parts = MakeBodyParts(object);
  auto& block = object.AddComponent<FusionBlockController>(parts.mesh, parts.edge, parts.effect);
  block.SetBlockData({true, false});
  return block;
}

// The special blocks with the parts their templates give them. Each part that a block
// switches has a RendererSwitch, as on the real templates.
inline SceneObject& MakePart(SceneObject& parent, const char* name) {
  SceneObject& part = SceneObject::Create(name, &parent.GetTransform());
  part.AddComponent<RendererSwitch>();
  return part;
}

// `side`: the unit step from the cell above the cutter to its second target cell.
inline CutterBlockController& MakeCutterBlock(SceneObject& object, GridPos side) {
  MakePart(object, "Mesh");
  SceneObject& marker = SceneObject::Create("Cutter", &object.GetTransform());
  marker.GetTransform().SetLocalPosition(glm::vec3(side) * 0.5f);
  SceneObject& blade = MakePart(object, "CutterMain");
  blade.GetTransform().SetLocalScale({2.0f, 3.0f, 1.0f});
  auto& cutter =
      object.AddComponent<CutterBlockController>(&marker.GetTransform(), &blade.GetTransform());
  cutter.SetBlockData({true, false});
  return cutter;
}

inline LiftBlockController& MakeLiftBlock(SceneObject& object) {
  MakePart(object, "Mesh");
  SceneObject& platform = MakePart(object, "Platform");
  auto& lifted =
      platform.AddComponent<LiftedBlockController>(&platform.AddComponent<MeshRenderer>());
  lifted.SetBlockData({true, false});
  auto& lift = object.AddComponent<LiftBlockController>(&lifted);
  lift.SetBlockData({true, false});
  return lift;
}

inline SpineBlockController& MakeSpineBlock(SceneObject& object) {
  MakePart(object, "Mesh");
  auto& spine = object.AddComponent<SpineBlockController>();
  spine.SetBlockData({true, false});
  return spine;
}

// The burst is an empty object named "Burst"; the bell carries its controller.
inline GoalBlockController& MakeGoalBlock(SceneObject& object) {
  MakePart(object, "Mesh");
  SceneObject& goalPart = MakePart(object, "GoalBlock");
  SceneObject& center = MakePart(object, "Center");
  auto& goal = object.AddComponent<GoalBlockController>(
      &goalPart.GetTransform(), &center.GetTransform(),
      []() -> SceneObject& { return SceneObject::Create("Burst"); },
      []() -> SceneObject& {
        SceneObject& bell = SceneObject::Create("Bell");
        bell.AddComponent<BellEffectController>();
        return bell;
      });
  goal.SetBlockData({true, false});
  return goal;
}

// Whether a mesh switch is on and its object shown.
inline bool Visible(RendererSwitch* mesh) {
  return mesh && mesh->IsOn() && mesh->Object().ActiveInHierarchy();
}

// Two rotations are the same turn (q and -q included).
inline bool SameRotation(const glm::quat& a, const glm::quat& b, float eps = 1e-4f) {
  return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < eps;
}

inline bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(eps)));
}

// Hub, undo history and models fresh per test; an effects manager that counts its sounds;
// the Game/Steps objects with a generator and a manager.
class PlayerSceneTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    GameStateHandler::ResetForTests();
    UndoManager::ClearRecords();
    ModelProvider::Clear();
    AudioDevice::I().SetEnabled(false);
    SEClipDatabase clips;
    for (SEClipName name : AllSEClipNames()) {
      clips.clipDataList.push_back({name, ToneClip(0.05), 0.5f});
    }
    SceneObject& services = SceneObject::Create("SingletonManagerObject");
    services.DontDestroyOnLoad();
    SEManager& se = services.AddComponent<SEManager>(clips, nullptr, 4);
    sounds = se.OnPlayed().Subscribe([this](const SEClipName& name) { ++played[name]; });

    game = &SceneObject::Create("Game");
    steps = &SceneObject::Create("Steps", &game->GetTransform());
    generator = &steps->AddComponent<PlayerGenerator>(
        [](Transform& parent) -> PlayerBlockController& { return MakePlayerCube(parent); },
        &steps->GetTransform());
    manager = &steps->AddComponent<PlayerManager>();
  }
  void TearDown() override {
    sounds.Dispose();
    Engine::Reset();
    ModelProvider::Clear();
    UndoManager::ClearRecords();
    GameStateHandler::ResetForTests();
    ServicesTest::TearDown();
  }

  // A stage cell holding a real fusion block.
  static StageBuilder& FusionAt(StageBuilder& builder, GridPos p) {
    return builder.Custom(
        p, [](SceneObject& o) -> BlockBaseController& { return MakeFusionBlock(o); });
  }

  // Stage cells holding the real special blocks.
  static StageBuilder& CutterBlockAt(StageBuilder& builder, GridPos p, GridPos side) {
    return builder.Custom(
        p, [side](SceneObject& o) -> BlockBaseController& { return MakeCutterBlock(o, side); });
  }
  static StageBuilder& LiftBlockAt(StageBuilder& builder, GridPos p) {
    return builder.Custom(p,
                          [](SceneObject& o) -> BlockBaseController& { return MakeLiftBlock(o); });
  }
  static StageBuilder& SpineBlockAt(StageBuilder& builder, GridPos p) {
    return builder.Custom(p,
                          [](SceneObject& o) -> BlockBaseController& { return MakeSpineBlock(o); });
  }
  static StageBuilder& GoalBlockAt(StageBuilder& builder, GridPos p) {
    return builder.Custom(p,
                          [](SceneObject& o) -> BlockBaseController& { return MakeGoalBlock(o); });
  }

  // A stage cell holding a block built by a game template (its root carries the block).
  template <class TBlock>
  static StageBuilder& TemplateAt(StageBuilder& builder, GridPos p,
                                  std::function<SceneObject&()> make) {
    return builder.Custom(p, [make](SceneObject& holder) -> BlockBaseController& {
      SceneObject& root = make();
      root.GetTransform().SetParent(&holder.GetTransform(), false);
      return *root.GetComponent<TBlock>();
    });
  }

  // Builds the grid, places the real cube at the spawn cell through the manager (as the stage
  // manager does) and makes the models from them.
  void BuildStage(const StageBuilder& builder) {
    stage = builder.Build();
    const GridPos spawn(glm::round(stage.player->GetTransform().Position()));
    stage.player->Object().Destroy();
    stage.player = nullptr;
    fusion = nullptr;
    for (const auto& [key, block] : stage.byCell) {
      if (auto* f = dynamic_cast<FusionBlockController*>(block)) fusion = f;
    }
    data = StageData{};
    data.SpawnPos = spawn;
    player = manager->CreatePlayer(data);
    ModelProvider::Setup(data, stage.grid, *player);
  }

  int Played(SEClipName name) const {
    auto it = played.find(name);
    return it == played.end() ? 0 : it->second;
  }
  int FramesFor(double seconds) const { return static_cast<int>(std::lround(seconds * 60.0)); }

  TestStage stage;
  StageData data;
  PlayerBlockController* player = nullptr;
  FusionBlockController* fusion = nullptr;
  SceneObject* game = nullptr;
  SceneObject* steps = nullptr;
  PlayerGenerator* generator = nullptr;
  PlayerManager* manager = nullptr;
  std::map<SEClipName, int> played;
  Subscription sounds;
};

// Where every cube of the body is, in the model and on screen.
struct BodySnapshot {
  GridPos player{0};
  OptionalGridPos partner;
  std::vector<glm::vec3> positions;
  std::vector<glm::quat> rotations;
};

// A block that only counts how often the turn asks it to act.
class CountingActionBlock : public TestBlock, public ICustomActionBlock {
 public:
  Routine CheckAction(CustomActionTiming, GridPos) override {
    ++calls;
    co_return;
  }
  int calls = 0;
};

// PlayerSceneTest plus the router and the turn steps on Steps, so turns run as in the game.
class TurnTest : public PlayerSceneTest {
 protected:
  void SetUp() override {
    PlayerSceneTest::SetUp();
    game->AddComponent<InputRouter>();
    rotator = &steps->AddComponent<PlayerRotator>();
    gravitier = &steps->AddComponent<PlayerGravitier>();
    fusioner = &steps->AddComponent<PlayerFusioner>();
    executor = &steps->AddComponent<PlayerActionExecutor>();
    ends = InputRouter::OnActionEnd().Subscribe([this] { ++actionEnds; });
    inputs = InputRouter::OnGameInput().Subscribe([this] { ++gameInputs; });
    records = UndoManager::ChangeRecordObservable().Subscribe([this] { ++recordSignals; });
  }
  void TearDown() override {
    ends.Dispose();
    inputs.Dispose();
    records.Dispose();
    PlayerSceneTest::TearDown();
  }

  // Loads, builds and shows the stage as the game does, and waits until it is in play.
  void StartStage(const StageBuilder& builder) {
    GameStateHandler::OnLoad({1, 1, 0});
    GameStateHandler::OnInitialize(data);
    UndoManager::ClearRecords();
    BuildStage(builder);
    player->Show(0.0f, [] { GameStateHandler::OnPlay(); });
    ASSERT_GE(FramesUntil([] { return GameStateHandler::IsPlaying(); }, 60), 0);
    played.clear();
    actionEnds = 0;
    gameInputs = 0;
  }

  static void Input(GridPos direction) { InputController::OnDebugMove(direction); }
  // Issues a move and runs frames until its turn has ended; the frames it took, or -1.
  int Turn(GridPos direction, int limit = 600) {
    Input(direction);
    return FramesUntil([] { return !InputRouter::IsActionDoing(); }, limit);
  }

  BodySnapshot Snapshot() const {
    BodySnapshot s;
    const PlayerModel& model = *ModelProvider::PlayerModel();
    s.player = model.OriginalPlayerPos();
    s.partner = model.FusionedPlayerPos();
    for (BlockBaseController* cube :
         {static_cast<BlockBaseController*>(player), static_cast<BlockBaseController*>(fusion)}) {
      if (!cube) continue;
      s.positions.push_back(cube->GetTransform().Position());
      s.rotations.push_back(cube->GetTransform().Rotation());
    }
    return s;
  }
  static void ExpectSame(const BodySnapshot& expected, const BodySnapshot& actual) {
    EXPECT_EQ(expected.player, actual.player);
    EXPECT_EQ(expected.partner, actual.partner);
    ASSERT_EQ(expected.positions.size(), actual.positions.size());
    for (size_t i = 0; i < expected.positions.size(); ++i) {
      EXPECT_TRUE(Near(expected.positions[i], actual.positions[i])) << "cube " << i;
      EXPECT_TRUE(SameRotation(expected.rotations[i], actual.rotations[i])) << "cube " << i;
    }
  }

  PlayerRotator* rotator = nullptr;
  PlayerGravitier* gravitier = nullptr;
  PlayerFusioner* fusioner = nullptr;
  PlayerActionExecutor* executor = nullptr;
  int actionEnds = 0;
  int gameInputs = 0;
  int recordSignals = 0;
  Subscription ends;
  Subscription inputs;
  Subscription records;
};

}  // namespace tw::test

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

#include "common/audio/audio_test_clips.h"
#include "common/services/audio/se_manager.h"
#include "common/services_fixture.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "game/blocks/fusion_block_controller.h"
#include "game/blocks/player_block_controller.h"
#include "game/blocks/player_generator.h"
#include "game/blocks/player_manager.h"
#include "game/blocks/renderer_switch.h"
#include "game/flow/game_state_handler.h"
#include "game/model/model_provider.h"
#include "game/turn/undo_manager.h"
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

}  // namespace tw::test

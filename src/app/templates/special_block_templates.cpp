#include "app/templates/special_block_templates.h"

#include <array>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "game/blocks/bell_effect_controller.h"
#include "game/blocks/cutter_block_controller.h"
#include "game/blocks/goal_block_controller.h"
#include "game/blocks/lift_block_controller.h"
#include "game/blocks/lifted_block_controller.h"
#include "game/blocks/renderer_switch.h"
#include "game/blocks/spine_block_controller.h"

namespace tw {

namespace {

using glm::vec3;
using glm::vec4;

constexpr BlockData SOLID{true, false};
// On the lowest layer these stand on a bottom piece, like plain blocks.
constexpr BlockData SOLID_WITH_BOTTOM{true, true};

// Turns a part's own z axis to world up (the blade and the goal parts are authored so).
const glm::quat Z_UP = glm::angleAxis(glm::radians(-90.0f), vec3(1, 0, 0));

MeshRenderer& AddMesh(SceneObject& object, vec4 color) {
  auto& r = object.AddComponent<MeshRenderer>();
  r.SetMesh(Mesh::Cube());
  r.GetMaterial().SetColor(color);
  return r;
}

SceneObject& Node(SceneObject& parent, const char* name, vec3 position, vec3 scale = vec3(1)) {
  SceneObject& o = SceneObject::Create(name, &parent.GetTransform());
  o.GetTransform().SetLocalPosition(position);
  o.GetTransform().SetLocalScale(scale);
  return o;
}

// A cube-shaped part of a block; its renderer starts off and is switched by the block.
RendererSwitch& Part(SceneObject& parent, const char* name, vec3 position, vec3 scale, vec4 color) {
  SceneObject& o = Node(parent, name, position, scale);
  MeshRenderer& r = AddMesh(o, color);
  r.SetEnabled(false);
  return o.AddComponent<RendererSwitch>(&r, false);
}

// Shows the platform's light as a glowing disc on its top: the disc's size follows the
// material's circle radius, so a light that is off is not drawn at all.
class CircleLightView : public Component {
 public:
  static constexpr float DISC_HEIGHT = 0.02f;

 protected:
  void Update() override {
    auto* r = GetComponent<MeshRenderer>();
    if (!r) return;
    const float radius = r->GetMaterial().GetFloat(LiftedBlockController::CIRCLE_RADIUS_PROPERTY);
    GetTransform().SetLocalScale(vec3(2.0f * radius, DISC_HEIGHT, 2.0f * radius));
  }
};

// Small cubes thrown outwards and shrinking; the burst removes itself when they are gone.
class GoalBurstEffect : public Component {
 public:
  static constexpr int PIECE_COUNT = 8;
  static constexpr double DURATION = 0.6;

 protected:
  void Start() override {
    Sequence s = Sequence::Create();
    for (int i = 0; i < PIECE_COUNT; ++i) {
      const float angle = glm::two_pi<float>() * static_cast<float>(i) / PIECE_COUNT;
      SceneObject& piece = Node(Object(), "Piece", vec3(0), vec3(0.14f));
      AddMesh(piece, {1.0f, 0.93f, 0.55f, 1}).GetMaterial().SetFloat(Material::FLOAT_UNLIT, 1.0f);
      const vec3 out(std::cos(angle) * 0.9f, 0.5f + 0.25f * static_cast<float>(i % 2),
                     std::sin(angle) * 0.9f);
      s.Insert(0.0, Tweens::LocalMove(piece.GetTransform(), out, DURATION).SetEase(Ease::OutCubic));
      s.Insert(0.0, Tweens::Scale(piece.GetTransform(), 0.0f, DURATION).SetEase(Ease::InQuad));
    }
    s.Handle().SetLink(*this).OnComplete([this] { Object().Destroy(); });
  }
};

}  // namespace

SceneObject& CutterBlockTemplate() {
  SceneObject& o = SceneObject::Create("CutterBlock");
  Part(o, "Mesh", vec3(0), vec3(1), {0.62f, 0.64f, 0.70f, 1});
  Part(o, "Slot", {0.5f, 0.49f, 0}, {0.09f, 0.04f, 0.94f}, {0.22f, 0.22f, 0.26f, 1});
  // The marker selects the second target cell: half a cell towards +x.
  SceneObject& marker = Node(o, "Cutter", {0.5f, 0, 0});
  // The blade stands just inside the face between the two target cells. In its holder's units a
  // lowered blade (y -1.95, height 95) sits inside the block and a raised one (y 0,
  // height 150) rises from the top face up into the cells above.
  SceneObject& holder = Node(o, "BladeHolder", {0.48f, 0.875f, 0}, vec3(0.5f));
  SceneObject& blade =
      Node(holder, "CutterMain", {0, CutterBlockController::CUTTER_DEFAULT_POS_Y, 0},
           {0.08f, 1.8f, CutterBlockController::CUTTER_DEFAULT_SCALE_Z});
  blade.GetTransform().SetLocalRotation(Z_UP);
  RendererSwitch& bladeMesh =
      Part(blade, "BladeMesh", vec3(0), {1, 1, 0.01f}, {0.92f, 0.22f, 0.25f, 1});
  bladeMesh.GetComponent<MeshRenderer>()->GetMaterial().SetFloat(Material::FLOAT_RIM, 0.5f);
  o.AddComponent<CutterBlockController>(&marker.GetTransform(), &blade.GetTransform())
      .SetBlockData(SOLID_WITH_BOTTOM);
  return o;
}

SceneObject& LiftBlockTemplate() {
  SceneObject& o = SceneObject::Create("LiftBlock");
  Part(o, "Mesh", vec3(0), vec3(1), {0.96f, 0.74f, 0.36f, 1});
  // The platform fills its cell up to a top just above the lift's, so once risen the body
  // stands on it as on any block.
  SceneObject& platform = Node(o, "Platform", vec3(0));
  Part(platform, "PlatformMesh", {0, 0.02f, 0}, {0.9f, 0.98f, 0.9f}, {0.45f, 0.80f, 0.45f, 1});
  SceneObject& light = Node(platform, "Light", {0, 0.52f, 0});
  MeshRenderer& lightMesh = AddMesh(light, {0.85f, 1.0f, 0.75f, 1});
  lightMesh.GetMaterial().SetFloat(Material::FLOAT_UNLIT, 1.0f);
  lightMesh.GetMaterial().SetFloat(LiftedBlockController::CIRCLE_RADIUS_PROPERTY, 0.0f);
  lightMesh.SetEnabled(false);
  light.AddComponent<RendererSwitch>(&lightMesh, false);
  light.AddComponent<CircleLightView>();
  auto& lifted = platform.AddComponent<LiftedBlockController>(&lightMesh);
  lifted.SetBlockData(SOLID);
  o.AddComponent<LiftBlockController>(&lifted).SetBlockData(SOLID_WITH_BOTTOM);
  return o;
}

SceneObject& SpineBlockTemplate() {
  SceneObject& o = SceneObject::Create("SpineBlock");
  Part(o, "Mesh", vec3(0), vec3(1), {0.45f, 0.32f, 0.55f, 1});
  constexpr std::array<vec3, 4> SPIKES = {vec3(-0.25f, 0.65f, -0.25f), vec3(0.25f, 0.65f, -0.25f),
                                          vec3(-0.25f, 0.65f, 0.25f), vec3(0.25f, 0.65f, 0.25f)};
  for (const vec3& p : SPIKES) {
    Part(o, "Spike", p, {0.16f, 0.32f, 0.16f}, {0.85f, 0.85f, 0.9f, 1});
  }
  o.AddComponent<SpineBlockController>().SetBlockData(SOLID_WITH_BOTTOM);
  return o;
}

SceneObject& GoalBlockTemplate() {
  SceneObject& o = SceneObject::Create("GoalBlock");
  Part(o, "Mesh", vec3(0), vec3(1), {1.0f, 0.80f, 0.32f, 1});
  // Parts authored with their z up, at the scales the clear changes: the plate on the top
  // face shrinks into its middle, the centre piece on it grows.
  SceneObject& plate = Node(o, "GoalPlate", {0, 0.5f, 0}, GoalBlockController::GOAL_BLOCK_SCALE);
  plate.GetTransform().SetLocalRotation(Z_UP);
  RendererSwitch& plateMesh =
      Part(plate, "PlateMesh", {0, 0, 0.0005f}, {0.018f, 0.018f, 0.001f}, {1.0f, 0.95f, 0.7f, 1});
  plateMesh.GetComponent<MeshRenderer>()->GetMaterial().SetColor(Material::COLOR_EMISSION,
                                                                 {0.3f, 0.22f, 0.0f, 1});
  SceneObject& center = Node(o, "Center", {0, 0.5f, 0}, GoalBlockController::CENTER_SCALE);
  center.GetTransform().SetLocalRotation(Z_UP);
  RendererSwitch& centerMesh =
      Part(center, "CenterMesh", {0, 0, 0.06f}, {0.9f, 0.9f, 0.02f}, {1, 1, 1, 1});
  centerMesh.GetComponent<MeshRenderer>()->GetMaterial().SetFloat(Material::FLOAT_UNLIT, 1.0f);
  o.AddComponent<GoalBlockController>(
       &plate.GetTransform(), &center.GetTransform(),
       []() -> SceneObject& { return GoalBurstTemplate(); },
       []() -> SceneObject& { return BellEffectTemplate(); })
      .SetBlockData(SOLID_WITH_BOTTOM);
  return o;
}

SceneObject& GoalBurstTemplate() {
  SceneObject& o = SceneObject::Create("GoalBurst");
  o.AddComponent<GoalBurstEffect>();
  return o;
}

SceneObject& BellEffectTemplate() {
  SceneObject& o = SceneObject::Create("BellEffect");
  // A flat square ring a tenth of a cell wide; the bell grows it twenty times.
  const vec4 color{1.0f, 1.0f, 0.92f, 0.6f};
  const std::array<std::pair<vec3, vec3>, 4> BARS = {
      std::pair{vec3(0.05f, 0, 0), vec3(0.004f, 0.002f, 0.104f)},
      std::pair{vec3(-0.05f, 0, 0), vec3(0.004f, 0.002f, 0.104f)},
      std::pair{vec3(0, 0, 0.05f), vec3(0.104f, 0.002f, 0.004f)},
      std::pair{vec3(0, 0, -0.05f), vec3(0.104f, 0.002f, 0.004f)}};
  for (const auto& [position, scale] : BARS) {
    AddMesh(Node(o, "Ring", position, scale), color)
        .GetMaterial()
        .SetFloat(Material::FLOAT_UNLIT, 1.0f);
  }
  o.AddComponent<BellEffectController>();
  return o;
}

std::vector<BlockPrefabData> SpecialBlockPrefabData() {
  return {
      {BlockType::CutterBlock, []() -> SceneObject& { return CutterBlockTemplate(); }},
      {BlockType::LiftBlock, []() -> SceneObject& { return LiftBlockTemplate(); }},
      {BlockType::SpineBlock, []() -> SceneObject& { return SpineBlockTemplate(); }},
      {BlockType::GoalBlock, []() -> SceneObject& { return GoalBlockTemplate(); }},
  };
}

}  // namespace tw

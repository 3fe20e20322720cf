#include "app/templates/special_block_templates.h"

#include "app/templates/template_parts.h"

#include <array>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "common/kit/renderer_switch.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "game/blocks/bell_effect_controller.h"
#include "game/blocks/block_palette.h"
#include "game/blocks/cutter_block_controller.h"
#include "game/blocks/goal_block_controller.h"
#include "game/blocks/lift_block_controller.h"
#include "game/blocks/lifted_block_controller.h"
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

using parts::AddMesh;
using parts::EDGE;
using parts::Node;
using parts::Part;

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

}  // namespace

SceneObject& CutterBlockTemplate() {
  SceneObject& o = SceneObject::Create("CutterBlock");
  Part(o, "Mesh", vec3(0), vec3(1), BlockPalette::CUTTER);
  // Warning stripes on the top, across the blade's side, and the dark slot it comes out of.
  for (int i = 0; i < 4; ++i) {
    const float z = -0.36f + 0.24f * static_cast<float>(i);
    Part(o, "Stripe", {0.30f, 0.5f, z}, {0.22f, 0.012f, 0.1f}, {0.98f, 0.80f, 0.40f, 1}, 0.0f);
  }
  Part(o, "Slot", {0.47f, 0.5f, 0}, {0.07f, 0.016f, 0.96f}, {0.26f, 0.27f, 0.32f, 1}, 0.0f);
  // The marker selects the second target cell: half a cell towards +x.
  SceneObject& marker = Node(o, "Cutter", {0.5f, 0, 0});
  // The blade stands just inside the face between the two target cells. In its holder's units a
  // lowered blade (y -1.95, height 95) sits inside the block and a raised one (y 0,
  // height 150) rises from the top face up into the cells above.
  SceneObject& holder = Node(o, "BladeHolder", {0.47f, 0.875f, 0}, vec3(0.5f));
  SceneObject& blade =
      Node(holder, "CutterMain", {0, CutterBlockController::CUTTER_DEFAULT_POS_Y, 0},
           {0.08f, 1.8f, CutterBlockController::CUTTER_DEFAULT_SCALE_Z});
  blade.GetTransform().SetLocalRotation(Z_UP);
  RendererSwitch& bladeMesh =
      Part(blade, "BladeMesh", vec3(0), {1, 1, 0.01f}, BlockPalette::BLADE, 0.012f);
  Material& steel = bladeMesh.GetComponent<MeshRenderer>()->GetMaterial();
  steel.SetFloat(Material::FLOAT_RIM, 0.5f);
  steel.SetColor(Material::COLOR_EDGE, {0.90f, 0.30f, 0.32f, 0.9f});
  o.AddComponent<CutterBlockController>(&marker.GetTransform(), &blade.GetTransform())
      .SetBlockData(SOLID_WITH_BOTTOM);
  return o;
}

SceneObject& LiftBlockTemplate() {
  SceneObject& o = SceneObject::Create("LiftBlock");
  // A hollow shaft: four walls around the platform, so the platform shows inside from above.
  const vec4 shaft = BlockPalette::LIFT_SHAFT;
  Part(o, "Mesh", {0, -0.35f, 0}, {1, 0.3f, 1}, shaft);
  for (int i = 0; i < 4; ++i) {
    const float side = i % 2 ? 0.45f : -0.45f;
    const vec3 p = i < 2 ? vec3(side, 0.0f, 0) : vec3(0, 0.0f, side);
    const vec3 sc = i < 2 ? vec3(0.1f, 1.0f, 1.0f) : vec3(0.8f, 1.0f, 0.1f);
    Part(o, "Wall", p, sc, shaft);
  }
  // The platform fills its cell up to a top just above the lift's, so once risen the body
  // stands on it as on any block.
  SceneObject& platform = Node(o, "Platform", vec3(0));
  Part(platform, "PlatformMesh", {0, 0.02f, 0}, {0.78f, 0.98f, 0.78f}, {0.80f, 0.94f, 0.84f, 1});
  // Up arrows on the platform's top, beside the light.
  for (int i = 0; i < 2; ++i) {
    const float z = i ? 0.27f : -0.27f;
    Part(platform, "Arrow", {0, 0.515f, z}, {0.3f, 0.01f, 0.06f}, {0.42f, 0.66f, 0.72f, 1}, 0.0f);
  }
  SceneObject& light = Node(platform, "Light", {0, 0.52f, 0});
  MeshRenderer& lightMesh = AddMesh(light, {0.95f, 1.0f, 0.80f, 1}, 0.0f, Mesh::Sphere());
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
  Part(o, "Mesh", vec3(0), vec3(1), BlockPalette::SPINE);
  // A grid of three by three sharp cones: the hazard reads by its shape alone.
  for (int i = 0; i < 9; ++i) {
    const vec3 p(-0.3f + 0.3f * static_cast<float>(i % 3), 0.5f,
                 -0.3f + 0.3f * static_cast<float>(i / 3));
    Part(o, "Spike", p, {0.2f, 0.34f, 0.2f}, BlockPalette::SPIKE, 0.0f, Mesh::Cone());
  }
  o.AddComponent<SpineBlockController>().SetBlockData(SOLID_WITH_BOTTOM);
  return o;
}

SceneObject& GoalBlockTemplate() {
  SceneObject& o = SceneObject::Create("GoalBlock");
  Part(o, "Mesh", vec3(0), vec3(1), BlockPalette::GOAL);
  // Parts authored with their z up, at the scales the clear changes: the plate on the top
  // face shrinks into its middle, the centre piece on it grows.
  SceneObject& plate = Node(o, "GoalPlate", {0, 0.5f, 0}, GoalBlockController::GOAL_BLOCK_SCALE);
  plate.GetTransform().SetLocalRotation(Z_UP);
  RendererSwitch& plateMesh =
      Part(plate, "PlateMesh", {0, 0, 0.0005f}, {0.018f, 0.018f, 0.001f}, {1.0f, 0.96f, 0.78f, 1});
  Material& glow = plateMesh.GetComponent<MeshRenderer>()->GetMaterial();
  glow.SetColor(Material::COLOR_EMISSION, {0.22f, 0.16f, 0.0f, 1});
  glow.SetFloat(Material::FLOAT_EDGE, 0.04f);
  glow.SetColor(Material::COLOR_EDGE, {1.0f, 1.0f, 1.0f, 0.9f});
  SceneObject& center = Node(o, "Center", {0, 0.5f, 0}, GoalBlockController::CENTER_SCALE);
  center.GetTransform().SetLocalRotation(Z_UP);
  RendererSwitch& centerMesh =
      Part(center, "CenterMesh", {0, 0, 0.06f}, {0.9f, 0.9f, 0.02f}, {1, 1, 1, 1}, 0.0f);
  centerMesh.GetComponent<MeshRenderer>()->GetMaterial().SetFloat(Material::FLOAT_UNLIT, 1.0f);
  // Four small posts on the corners mark the goal by shape.
  for (int i = 0; i < 4; ++i) {
    const vec3 p(i % 2 ? 0.4f : -0.4f, 0.56f, i / 2 ? 0.4f : -0.4f);
    Part(o, "Post", p, {0.1f, 0.12f, 0.1f}, {1.0f, 0.95f, 0.80f, 1});
  }
  o.AddComponent<GoalBlockController>(
       &plate.GetTransform(), &center.GetTransform(),
       []() -> SceneObject& { return GoalBurstTemplate(); },
       []() -> SceneObject& { return BellEffectTemplate(); })
      .SetBlockData(SOLID_WITH_BOTTOM);
  return o;
}

// Sparks thrown up and out of the goal; the burst removes itself when the last has faded.
SceneObject& GoalBurstTemplate() {
  SceneObject& o = SceneObject::Create("GoalBurst");
  ParticleSettings s;
  s.maxParticles = 64;
  s.burstCount = 48;
  s.looping = false;
  s.duration = 0.0f;
  s.destroyWhenDone = true;
  s.lifetime = 1.1f;
  s.lifetimeJitter = 0.3f;
  s.spawnBox = {0.6f, 0.1f, 0.6f};
  s.radialSpeed = 4.5f;
  s.velocity = {0, 1.5f, 0};
  s.acceleration = {0, -5.0f, 0};
  s.drag = 1.2f;
  s.startSize = 0.2f;
  s.endSize = 0.04f;
  s.sizeJitter = 0.4f;
  s.startColor = {1.0f, 0.95f, 0.62f, 1};
  s.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
  s.shape = ParticleShape::Square;
  s.seed = 5;
  o.AddComponent<ParticleSystem>(s);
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
    AddMesh(Node(o, "Ring", position, scale), color, 0.0f)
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

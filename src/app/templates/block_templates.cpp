#include "app/templates/block_templates.h"

#include "app/templates/template_parts.h"

#include "app/templates/special_block_templates.h"
#include "common/kit/renderer_switch.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/blocks/block_palette.h"
#include "game/blocks/fusion_block_controller.h"
#include "game/blocks/normal_block_controller.h"
#include "game/blocks/rotate_animation.h"
#include "game/player/player_block_controller.h"

namespace tw {

namespace {

using glm::vec3;
using glm::vec4;
using parts::EDGE;
using parts::Node;
using parts::Part;

constexpr BlockData SOLID{true, false};
constexpr BlockData SOLID_WITH_BOTTOM{true, true};
constexpr BlockData DECORATIVE{false, false};

// The palette: soft, light colours; every kind also differs by shape or pattern.
constexpr vec4 PLAYER_COLOR = BlockPalette::PLAYER;
constexpr vec4 PLAYER_MARK{1.0f, 0.80f, 0.72f, 1};
constexpr vec4 FUSION_COLOR = BlockPalette::FUSION;
constexpr vec4 FUSION_MARK{0.88f, 0.95f, 1.0f, 1};
constexpr vec4 SEAM_COLOR{1.0f, 0.98f, 0.88f, 1};
// The cubes of the body are a little smaller than a cell, so they read as things on the stage.
constexpr float BODY_SIZE = 0.92f;

template <class TController = NormalBlockController>
TController& Root(SceneObject& root, BlockData data) {
  auto& c = root.AddComponent<TController>();
  c.SetBlockData(data);
  return c;
}

// A plain ground block: a body, and a top tile inset in a slightly different shade. The
// second plain kind has a tile of four squares, so the two differ in pattern as well.
SceneObject& NormalBlock(const char* name, vec4 color, vec4 tile, bool quartered) {
  SceneObject& o = SceneObject::Create(name);
  Part(o, "Mesh", vec3(0), vec3(1), color);
  if (quartered) {
    for (int i = 0; i < 4; ++i) {
      const vec3 p((i % 2 ? 0.2f : -0.2f), 0.5f, (i / 2 ? 0.2f : -0.2f));
      Part(o, "Tile", p, {0.34f, 0.012f, 0.34f}, tile, 0.0f);
    }
  } else {
    Part(o, "Tile", {0, 0.5f, 0}, {0.76f, 0.012f, 0.76f}, tile, 0.0f);
  }
  Root(o, SOLID_WITH_BOTTOM);
  return o;
}

SceneObject& FusionBlock() {
  SceneObject& o = SceneObject::Create("FusionBlock");
  RendererSwitch& mesh = Part(o, "Mesh", vec3(0), vec3(BODY_SIZE), FUSION_COLOR);
  auto* body = mesh.GetComponent<MeshRenderer>();
  body->GetMaterial().SetFloat(Material::FLOAT_RIM, 0.3f);
  // Hollow squares on every face: the partner's pattern, unlike the player's dots.
  parts::FaceMarks(mesh.Object(), *body, 0.62f, FUSION_MARK, true, 0.09f);
  SceneObject& edge = parts::FusionEdge(o, SEAM_COLOR);
  SceneObject& kill = parts::KillEffect(o, FUSION_COLOR);
  o.AddComponent<FusionBlockController>(&mesh, &edge, &kill).SetBlockData(SOLID);
  return o;
}

// A soft ball with a band around it, turning slowly so the band shows the turn.
SceneObject& DiffBallBlock() {
  SceneObject& o = SceneObject::Create("DiffBallBlock");
  SceneObject& ball = Node(o, "Ball", vec3(0));
  ball.GetTransform().SetLocalEulerAngles({0, 0, 20});
  SceneObject& spin = Node(ball, "Spin", vec3(0));
  Part(spin, "Mesh", vec3(0), vec3(0.42f), {0.98f, 0.66f, 0.76f, 1}, 0.0f, Mesh::Sphere());
  Part(spin, "Band", vec3(0), {0.45f, 0.07f, 0.45f}, {1.0f, 0.92f, 0.95f, 1}, 0.0f, Mesh::Sphere());
  spin.AddComponent<RotateAnimation>(6.0f, vec3(0, 360, 0));
  Root(o, DECORATIVE);
  return o;
}

// The twelve edges of a cube; the smaller kind turns slowly.
SceneObject& CubeFrameBlock(const char* name, vec4 color, float size, bool turning) {
  SceneObject& o = SceneObject::Create(name);
  SceneObject& frame = Node(o, "Frame", vec3(0));
  const float h = size * 0.5f;
  const float t = 0.05f;
  for (int axis = 0; axis < 3; ++axis) {
    for (int a = -1; a <= 1; a += 2) {
      for (int b = -1; b <= 1; b += 2) {
        vec3 p(0), sc(t);
        p[(axis + 1) % 3] = static_cast<float>(a) * h;
        p[(axis + 2) % 3] = static_cast<float>(b) * h;
        sc[axis] = size + t;
        Part(frame, "Edge", p, sc, color, 0.0f);
      }
    }
  }
  if (turning) frame.AddComponent<RotateAnimation>(8.0f, vec3(0, 360, 0));
  Root(o, DECORATIVE);
  return o;
}

// Rails on the floor of the cell: two running lines on sleepers, straight or turning a corner.
SceneObject& RailBlock(const char* name, bool corner) {
  SceneObject& o = SceneObject::Create(name);
  const vec4 rail{0.62f, 0.66f, 0.72f, 1};
  const vec4 sleeper{0.80f, 0.72f, 0.62f, 1};
  constexpr float FLOOR = -0.46f;
  if (!corner) {
    for (float x : {-0.18f, 0.18f})
      Part(o, "Rail", {x, FLOOR + 0.04f, 0}, {0.05f, 0.05f, 1.0f}, rail, 0);
    for (float z : {-0.33f, 0.0f, 0.33f}) {
      Part(o, "Sleeper", {0, FLOOR, z}, {0.56f, 0.04f, 0.12f}, sleeper, 0);
    }
  } else {
    // From the -z side to the +x side, around the corner.
    for (float r : {0.32f, 0.68f}) {
      Part(o, "Rail", {0.5f - r, FLOOR + 0.04f, -0.5f + r * 0.5f}, {0.05f, 0.05f, r}, rail, 0);
      Part(o, "Rail", {0.5f - r * 0.5f, FLOOR + 0.04f, -0.5f + r}, {r, 0.05f, 0.05f}, rail, 0);
    }
    Part(o, "Sleeper", {0, FLOOR, 0}, {0.5f, 0.04f, 0.5f}, sleeper, 0);
  }
  Root(o, DECORATIVE);
  return o;
}

// Gentle bubbles rising through the stage's volume.
SceneObject& SodaEffectObject() {
  SceneObject& o = SceneObject::Create("SodaEffect");
  SceneObject& bubbles = Node(o, "Bubbles", {0, 1.5f, 0});
  ParticleSettings s;
  s.maxParticles = 48;
  s.emissionRate = 5.0f;
  s.prewarm = true;
  s.lifetime = 6.0f;
  s.lifetimeJitter = 1.5f;
  s.spawnBox = {9.0f, 1.0f, 9.0f};
  s.velocity = {0, 1.1f, 0};
  s.velocityJitter = {0, 0.3f, 0};
  s.startSize = 0.16f;
  s.endSize = 0.30f;
  s.sizeJitter = 0.35f;
  s.startColor = {1.0f, 1.0f, 1.0f, 0.75f};
  s.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
  s.fadeIn = 0.15f;
  s.sway = 0.12f;
  s.swayFrequency = 0.4f;
  s.shape = ParticleShape::Ring;
  s.seed = 11;
  bubbles.AddComponent<ParticleSystem>(s);
  return o;
}

// The stage's plinth: a darker slab under each ground block of the lowest layer, a little
// inset, so the stage stands on a soft shadow band.
SceneObject& ShadowBottom() {
  SceneObject& o = SceneObject::Create("ShadowBottom");
  SceneObject& slab = Node(o, "Mesh", {0, 0.28f, 0}, {1.0f, 0.44f, 1.0f});
  parts::AddMesh(slab, {0.50f, 0.54f, 0.64f, 1}, 0.0f)
      .GetMaterial()
      .SetFloat(Material::FLOAT_RIM, 0.0f);
  return o;
}

}  // namespace

std::shared_ptr<const BlockPrefabDataHolder> MakeBlockPrefabDataHolder() {
  std::vector<BlockPrefabData> list = {
      {BlockType::NormalBlock,
       []() -> SceneObject& {
         return NormalBlock("NormalBlock", BlockPalette::GROUND, {0.99f, 0.97f, 0.93f, 1}, false);
       }},
      {BlockType::NormalBlock2,
       []() -> SceneObject& {
         return NormalBlock("NormalBlock2", {0.76f, 0.88f, 0.84f, 1}, {0.86f, 0.95f, 0.91f, 1},
                            true);
       }},
      {BlockType::FusionBlock, []() -> SceneObject& { return FusionBlock(); }},
      {BlockType::DiffBallBlock, []() -> SceneObject& { return DiffBallBlock(); }},
      {BlockType::CubeFrameBlock,
       []() -> SceneObject& {
         return CubeFrameBlock("CubeFrameBlock", {1, 1, 1, 1}, 0.9f, false);
       }},
      {BlockType::CubeFrameBlock2,
       []() -> SceneObject& {
         return CubeFrameBlock("CubeFrameBlock2", {0.99f, 0.86f, 0.58f, 1}, 0.55f, true);
       }},
      {BlockType::RailCornerBlock,
       []() -> SceneObject& { return RailBlock("RailCornerBlock", true); }},
      {BlockType::RailEdgeBlock,
       []() -> SceneObject& { return RailBlock("RailEdgeBlock", false); }},
  };
  // Cutter, lift, spine and goal carry their behaviours and live with them.
  std::vector<BlockPrefabData> special = SpecialBlockPrefabData();
  list.insert(list.end(), special.begin(), special.end());
  return std::make_shared<const BlockPrefabDataHolder>(std::move(list));
}

std::shared_ptr<const BottomBlockPrefabDataHolder> MakeBottomBlockPrefabDataHolder() {
  return std::make_shared<const BottomBlockPrefabDataHolder>(std::vector<BottomBlockPrefabData>{
      {BottomBlockType::Shadow, []() -> SceneObject& { return ShadowBottom(); }}});
}

std::shared_ptr<const StageEffectPrefabDataHolder> MakeStageEffectPrefabDataHolder() {
  return std::make_shared<const StageEffectPrefabDataHolder>(std::vector<StageEffectPrefabData>{
      {StageEffectType::Soda, []() -> SceneObject& { return SodaEffectObject(); }}});
}

PlayerGenerator::PlayerPrefab MakePlayerPrefab() {
  return [](Transform& parent) -> PlayerBlockController& {
    SceneObject& o = SceneObject::Create("PlayerBlock", &parent);
    SceneObject& meshObject = Node(o, "Mesh", vec3(0), vec3(BODY_SIZE));
    MeshRenderer& mesh = parts::AddMesh(meshObject, PLAYER_COLOR);
    mesh.GetMaterial().SetFloat(Material::FLOAT_RIM, 0.35f);
    // A dot in the middle of every face: the player's pattern, unlike the partner's frames.
    parts::FaceMarks(meshObject, mesh, 0.3f, PLAYER_MARK, false);
    RendererSwitch& meshSwitch = meshObject.AddComponent<RendererSwitch>(&mesh, false);
    SceneObject& edge = parts::FusionEdge(o, SEAM_COLOR);
    SceneObject& kill = parts::KillEffect(o, PLAYER_COLOR);
    auto& player = o.AddComponent<PlayerBlockController>(&meshSwitch, &edge, &kill);
    player.SetBlockData(SOLID);
    return player;
  };
}

}  // namespace tw

#include "app/templates/block_templates.h"

#include <array>

#include "app/templates/special_block_templates.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/blocks/fusion_block_controller.h"
#include "game/blocks/normal_block_controller.h"
#include "game/blocks/player_block_controller.h"
#include "game/blocks/renderer_switch.h"
#include "game/blocks/rotate_animation.h"

namespace tw {

namespace {

using glm::vec3;
using glm::vec4;

constexpr BlockData SOLID{true, false};
constexpr BlockData SOLID_WITH_BOTTOM{true, true};
constexpr BlockData DECORATIVE{false, false};

MeshRenderer& AddMesh(SceneObject& object, vec4 color) {
  auto& r = object.AddComponent<MeshRenderer>();
  r.SetMesh(Mesh::Cube());
  r.GetMaterial().SetColor(color);
  return r;
}

// A cube-shaped part of a block; its renderer starts off and is switched by the block.
RendererSwitch& Part(SceneObject& parent, const char* name, vec3 position, vec3 scale, vec4 color) {
  SceneObject& o = SceneObject::Create(name, &parent.GetTransform());
  o.GetTransform().SetLocalPosition(position);
  o.GetTransform().SetLocalScale(scale);
  MeshRenderer& r = AddMesh(o, color);
  r.SetEnabled(false);
  return o.AddComponent<RendererSwitch>(&r, false);
}

// A part that is shown by activating its object rather than through the block's switches.
SceneObject& Marker(SceneObject& parent, const char* name, vec3 position, vec3 scale, vec4 color) {
  SceneObject& o = SceneObject::Create(name, &parent.GetTransform());
  o.GetTransform().SetLocalPosition(position);
  o.GetTransform().SetLocalScale(scale);
  AddMesh(o, color).GetMaterial().SetFloat(Material::FLOAT_UNLIT, 1.0f);
  o.SetActive(false);
  return o;
}

template <class TController = NormalBlockController>
TController& Root(SceneObject& root, BlockData data) {
  auto& c = root.AddComponent<TController>();
  c.SetBlockData(data);
  return c;
}

SceneObject& NormalBlock(vec4 color, vec4 rim) {
  SceneObject& o = SceneObject::Create("NormalBlock");
  Part(o, "Mesh", vec3(0), vec3(1), color);
  Part(o, "Top", vec3(0, 0.47f, 0), vec3(0.82f, 0.08f, 0.82f), rim);
  Root(o, SOLID_WITH_BOTTOM);
  return o;
}

SceneObject& FusionBlock() {
  SceneObject& o = SceneObject::Create("FusionBlock");
  RendererSwitch& mesh = Part(o, "Mesh", vec3(0), vec3(0.92f), {0.36f, 0.62f, 0.98f, 1});
  SceneObject& edge = Marker(o, "FusionEdge", vec3(0), {0.8f, 0.06f, 0.8f}, {1, 1, 1, 1});
  SceneObject& kill = Marker(o, "KillEffect", vec3(0), vec3(0.5f), {0.25f, 0.25f, 0.3f, 0.6f});
  o.AddComponent<FusionBlockController>(&mesh, &edge, &kill).SetBlockData(SOLID);
  return o;
}

SceneObject& DiffBallBlock() {
  SceneObject& o = SceneObject::Create("DiffBallBlock");
  SceneObject& ball = SceneObject::Create("Ball", &o.GetTransform());
  Part(ball, "Mesh", vec3(0), vec3(0.4f), {0.98f, 0.55f, 0.70f, 1});
  ball.AddComponent<RotateAnimation>(4.0f, vec3(0, 360, 0));
  Root(o, DECORATIVE);
  return o;
}

// The twelve edges of a cube.
SceneObject& CubeFrameBlock(const char* name, vec4 color, float size) {
  SceneObject& o = SceneObject::Create(name);
  const float h = size * 0.5f;
  const float t = 0.06f;
  for (int axis = 0; axis < 3; ++axis) {
    for (int a = -1; a <= 1; a += 2) {
      for (int b = -1; b <= 1; b += 2) {
        vec3 p(0), s(t);
        p[(axis + 1) % 3] = static_cast<float>(a) * h;
        p[(axis + 2) % 3] = static_cast<float>(b) * h;
        s[axis] = size;
        Part(o, "Edge", p, s, color);
      }
    }
  }
  Root(o, DECORATIVE);
  return o;
}

SceneObject& RailBlock(const char* name, bool corner) {
  SceneObject& o = SceneObject::Create(name);
  const vec4 color{0.55f, 0.58f, 0.62f, 1};
  Part(o, "Rail", {0, -0.45f, corner ? -0.25f : 0}, {0.1f, 0.1f, corner ? 0.5f : 1.0f}, color);
  if (corner) Part(o, "Rail", {0.25f, -0.45f, 0}, {0.5f, 0.1f, 0.1f}, color);
  Root(o, DECORATIVE);
  return o;
}

// Bubbles rising endlessly inside the stage's volume.
class SodaEffect : public Component {
 protected:
  void Start() override {
    int i = 0;
    for (Transform* bubble : GetTransform().Children()) {
      const glm::vec3 start = bubble->LocalPosition();
      bubble->SetLocalPosition(start);
      Tweens::LocalMoveY(*bubble, start.y + 6.0f, 3.0 + 0.4 * i)
          .SetEase(Ease::Linear)
          .SetDelay(0.35 * i)
          .SetLoops(-1, LoopType::Restart)
          .SetLink(*this);
      ++i;
    }
  }
};

SceneObject& SodaEffectObject() {
  SceneObject& o = SceneObject::Create("SodaEffect");
  constexpr std::array<vec3, 6> BUBBLES = {vec3(-1.2f, 0, -0.4f), vec3(0.8f, 0, 1.1f),
                                           vec3(0.1f, 0, -1.3f),  vec3(1.4f, 0, -0.2f),
                                           vec3(-0.6f, 0, 1.0f),  vec3(0.3f, 0, 0.2f)};
  for (const vec3& p : BUBBLES) {
    SceneObject& b = SceneObject::Create("Bubble", &o.GetTransform());
    b.GetTransform().SetLocalPosition(p);
    b.GetTransform().SetLocalScale(vec3(0.12f));
    AddMesh(b, {0.85f, 0.95f, 1.0f, 0.55f});
  }
  o.AddComponent<SodaEffect>();
  return o;
}

SceneObject& ShadowBottom() {
  SceneObject& o = SceneObject::Create("ShadowBottom");
  SceneObject& slab = SceneObject::Create("Mesh", &o.GetTransform());
  slab.GetTransform().SetLocalPosition({0, 0.3f, 0});
  slab.GetTransform().SetLocalScale({1.0f, 0.4f, 1.0f});
  AddMesh(slab, {0.32f, 0.36f, 0.46f, 1});
  return o;
}

}  // namespace

std::shared_ptr<const BlockPrefabDataHolder> MakeBlockPrefabDataHolder() {
  std::vector<BlockPrefabData> list = {
      {BlockType::NormalBlock,
       []() -> SceneObject& {
         return NormalBlock({0.94f, 0.91f, 0.84f, 1}, {0.86f, 0.82f, 0.74f, 1});
       }},
      {BlockType::NormalBlock2,
       []() -> SceneObject& {
         return NormalBlock({0.74f, 0.87f, 0.85f, 1}, {0.62f, 0.78f, 0.76f, 1});
       }},
      {BlockType::FusionBlock, []() -> SceneObject& { return FusionBlock(); }},
      {BlockType::DiffBallBlock, []() -> SceneObject& { return DiffBallBlock(); }},
      {BlockType::CubeFrameBlock,
       []() -> SceneObject& {
         return CubeFrameBlock("CubeFrameBlock", {1, 1, 1, 1}, 0.9f);
       }},
      {BlockType::CubeFrameBlock2,
       []() -> SceneObject& {
         return CubeFrameBlock("CubeFrameBlock2", {0.98f, 0.85f, 0.55f, 1}, 0.6f);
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
    SceneObject& meshObject = SceneObject::Create("Mesh", &o.GetTransform());
    MeshRenderer& mesh = AddMesh(meshObject, {0.98f, 0.42f, 0.45f, 1});
    mesh.GetMaterial().SetFloat(Material::FLOAT_RIM, 0.4f);
    RendererSwitch& meshSwitch = meshObject.AddComponent<RendererSwitch>(&mesh, false);
    SceneObject& edge = Marker(o, "FusionEdge", vec3(0), {0.8f, 0.06f, 0.8f}, {1, 1, 1, 1});
    SceneObject& kill = Marker(o, "KillEffect", vec3(0), vec3(0.5f), {0.25f, 0.25f, 0.3f, 0.6f});
    auto& player = o.AddComponent<PlayerBlockController>(&meshSwitch, &edge, &kill);
    player.SetBlockData(SOLID);
    return player;
  };
}

}  // namespace tw

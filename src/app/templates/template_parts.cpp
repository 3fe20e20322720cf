#include "app/templates/template_parts.h"

#include "common/kit/renderer_switch.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"

namespace tw::parts {

using glm::vec3;
using glm::vec4;

SceneObject& Node(SceneObject& parent, const char* name, vec3 position, vec3 scale) {
  SceneObject& o = SceneObject::Create(name, &parent.GetTransform());
  o.GetTransform().SetLocalPosition(position);
  o.GetTransform().SetLocalScale(scale);
  return o;
}

MeshRenderer& AddMesh(SceneObject& object, vec4 color, float edge,
                      std::shared_ptr<const Mesh> mesh) {
  auto& r = object.AddComponent<MeshRenderer>();
  r.SetMesh(std::move(mesh));
  r.GetMaterial().SetColor(color);
  if (edge > 0.0f) r.GetMaterial().SetFloat(Material::FLOAT_EDGE, edge);
  return r;
}

RendererSwitch& Part(SceneObject& parent, const char* name, vec3 position, vec3 scale, vec4 color,
                     float edge, std::shared_ptr<const Mesh> mesh) {
  SceneObject& o = Node(parent, name, position, scale);
  MeshRenderer& r = AddMesh(o, color, edge, std::move(mesh));
  r.SetEnabled(false);
  return o.AddComponent<RendererSwitch>(&r, false);
}

MeshRenderer& Follower(SceneObject& parent, MeshRenderer& leader, const char* name, vec3 position,
                       vec3 scale, vec4 color, float edge, std::shared_ptr<const Mesh> mesh) {
  SceneObject& o = Node(parent, name, position, scale);
  MeshRenderer& r = AddMesh(o, color, edge, std::move(mesh));
  r.SetLeader(&leader);
  return r;
}

void FaceMarks(SceneObject& parent, MeshRenderer& leader, float size, vec4 color, bool hollow,
               float bar) {
  constexpr float LIFT = 0.502f;  // just off the face, so it never fights it for depth
  constexpr float THICK = 0.006f;
  for (int axis = 0; axis < 3; ++axis) {
    for (int side = -1; side <= 1; side += 2) {
      vec3 centre(0.0f);
      centre[axis] = LIFT * static_cast<float>(side);
      const int u = (axis + 1) % 3;
      const int v = (axis + 2) % 3;
      if (!hollow) {
        vec3 scale(size);
        scale[axis] = THICK;
        Follower(parent, leader, "Mark", centre, scale, color);
        continue;
      }
      // Four bars around the square's border.
      for (int edge = 0; edge < 4; ++edge) {
        const int along = edge < 2 ? u : v;
        const int across = edge < 2 ? v : u;
        const float offset = (size - bar) * 0.5f * (edge % 2 == 0 ? 1.0f : -1.0f);
        vec3 p = centre;
        p[across] = offset;
        vec3 scale(0.0f);
        scale[axis] = THICK;
        scale[along] = size;
        scale[across] = bar;
        Follower(parent, leader, "Mark", p, scale, color);
      }
    }
  }
}

SceneObject& FusionEdge(SceneObject& parent, vec4 color) {
  SceneObject& edge = Node(parent, "FusionEdge", vec3(0));
  // Both cubes show one, 0.367 from their centres: together they fill the gap between the
  // two bodies with a glowing seam, and stay hidden inside them elsewhere.
  MeshRenderer& r = AddMesh(Node(edge, "Seam", vec3(0), {0.99f, 0.28f, 0.99f}), color, 0.0f);
  r.GetMaterial().SetFloat(Material::FLOAT_UNLIT, 1.0f);
  edge.SetActive(false);
  return edge;
}

namespace {

// Fades the ghost of a killed cube each time the effect is shown. A cube killed on the
// stage (a spine) leaves a faint mark where it died; one that fell out of the stage is below
// every cell, where a mark would float beside the picture or over the controls, so its
// ghost fades away completely.
class GhostFade : public Component {
 public:
  static constexpr float FALLEN_OUT_BELOW = 0.5f;  // world height of a cube under the grid

  explicit GhostFade(float alpha) : alpha(alpha) {}

 protected:
  void OnEnable() override {
    auto* r = GetComponent<MeshRenderer>();
    if (!r) return;
    Material& m = r->GetMaterial();
    tween.Kill();
    GetTransform().SetLocalScale(vec3(0.9f));
    m.SetColor(vec4(vec3(m.Color()), alpha));
    const bool fellOut = GetTransform().Position().y < FALLEN_OUT_BELOW;
    tween = Tweens::To([&m] { return m.Color().a; },
                       [&m](float a) { m.SetColor(vec4(vec3(m.Color()), a)); },
                       fellOut ? 0.0f : alpha * 0.35f, fellOut ? 0.5 : 0.8)
                .SetEase(Ease::OutCubic)
                .SetLink(*this);
    Tweens::Scale(GetTransform(), 0.7f, 0.8).SetEase(Ease::OutCubic).SetLink(*this);
  }
  void OnDisable() override { tween.Kill(); }

 private:
  float alpha;
  TweenHandle tween;
};

}  // namespace

SceneObject& KillEffect(SceneObject& parent, vec4 color) {
  SceneObject& effect = Node(parent, "KillEffect", vec3(0));
  SceneObject& ghost = Node(effect, "Ghost", vec3(0), vec3(0.9f));
  AddMesh(ghost, vec4(vec3(color), 0.45f), 0.0f).GetMaterial().SetFloat(Material::FLOAT_RIM, 0.6f);
  ghost.AddComponent<GhostFade>(0.45f);
  ParticleSettings s;
  s.maxParticles = 24;
  s.burstCount = 18;
  s.looping = false;
  s.duration = 0.0f;
  s.lifetime = 0.7f;
  s.lifetimeJitter = 0.2f;
  s.spawnBox = vec3(0.7f);
  s.radialSpeed = 2.6f;
  s.acceleration = vec3(0, -6.0f, 0);
  s.drag = 1.5f;
  s.startSize = 0.22f;
  s.endSize = 0.02f;
  s.sizeJitter = 0.3f;
  s.startColor = color;
  s.endColor = vec4(vec3(color), 0.0f);
  s.shape = ParticleShape::Square;
  s.seed = 7;
  effect.AddComponent<ParticleSystem>(s);
  effect.SetActive(false);
  return effect;
}

}  // namespace tw::parts

/*
 * Builds a small moving scene: a camera, a chequered floor of 4 by 4 tiles, a goal plate, one cube
 * that rolls around the rim and two that hover. BuildDemoScene places the objects and attaches a
 * component to each moving one. The components add up frame time on their own and share no state.
 * On each update they compute the whole pose or scale anew from that time, so uneven frames do not
 * build up errors in the motion.
 */
#include "app/demo_scene.h"

#include <array>
#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace tw {

namespace {

// A step takes 0.45 s of tipping and 0.25 s of standing still, 0.70 s in all.
constexpr float TIP_SECONDS = 0.45f;
constexpr float PAUSE_SECONDS = 0.25f;
// Tiles per side. It also sets how far the roller goes before it turns and where the camera looks.
constexpr float FLOOR_SIZE = 4;

// Expects t from 0 to 1 and starts and ends with zero speed: 0.25 gives about 0.16, 0.5 gives 0.5.
float SmoothStep(float t) {
  return t * t * (3.0f - 2.0f * t);
}

double Dt() {
  return Engine::I().GetTime().DeltaTime();
}

// Returns the renderer so that the caller can go on with its material, as the goal does for its
// glow.
MeshRenderer& AddCube(SceneObject& object, glm::vec4 color) {
  auto& r = object.AddComponent<MeshRenderer>();
  r.SetMesh(Mesh::Cube());
  r.GetMaterial().SetColor(color);
  return r;
}

// Tips its cube over a bottom edge, a quarter turn at a time, around the floor's rim.
class DemoRoller : public Component {
 protected:
  void Start() override {
    restPosition = GetTransform().LocalPosition();
    restRotation = GetTransform().LocalRotation();
  }

  void Update() override {
    clock += static_cast<float>(Dt());
    const float cycle = TIP_SECONDS + PAUSE_SECONDS;
    // A loop, not a single test, so that a long frame loses no steps: 1.5 s lands twice and leaves
    // 0.1 s on the clock.
    while (clock >= cycle) {
      clock -= cycle;
      Land();
    }
    const glm::vec3 dir = Direction();
    // During the pause t is held at 1, so the cube stays in its tipped pose. Land then makes that
    // same pose the new rest pose, and nothing jumps.
    const float t = SmoothStep(std::min(clock / TIP_SECONDS, 1.0f));
    // The turn is about the bottom edge on the side it moves to.
    const glm::vec3 pivot = restPosition + dir * 0.5f - glm::vec3(0, 0.5f, 0);
    // Up crossed with the direction gives the axis that carries the top of the cube forwards. For
    // +x it is -z: from rest (0,1,0) the pivot is (0.5,0.5,0), and a full quarter turn ends at
    // (1,1,0).
    const glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), dir);
    const glm::quat turn = glm::angleAxis(glm::half_pi<float>() * t, axis);
    GetTransform().SetLocalPosition(pivot + turn * (restPosition - pivot));
    GetTransform().SetLocalRotation(turn * restRotation);
  }

 private:
  glm::vec3 Direction() const {
    static constexpr std::array<glm::vec3, 4> PATH = {glm::vec3(1, 0, 0), glm::vec3(0, 0, 1),
                                                      glm::vec3(-1, 0, 0), glm::vec3(0, 0, -1)};
    return PATH[static_cast<size_t>(leg)];
  }

  // Moves the rest pose on by one finished tip. Direction() must be read before `leg` changes
  // below, or the cube would land on the wrong side.
  void Land() {
    const glm::vec3 dir = Direction();
    const glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), dir);
    restPosition += dir;
    // The new turn multiplies from the left because its axis belongs to the parent's space, not to
    // the already turned cube. Normalizing keeps rounding errors from growing lap after lap.
    restRotation = glm::normalize(glm::angleAxis(glm::half_pi<float>(), axis) * restRotation);
    // Round off drift so the cube keeps standing on whole cells.
    restPosition = glm::round(restPosition * 2.0f) * 0.5f;
    // Four tiles are three steps apart from corner to corner, so after the third step the next leg
    // starts; twelve steps make a lap.
    if (++steps >= static_cast<int>(FLOOR_SIZE) - 1) {
      steps = 0;
      leg = (leg + 1) % 4;
    }
  }

  // The pose before the current tip, from which Update computes every frame until Land replaces
  // it.
  glm::vec3 restPosition{0};
  glm::quat restRotation{1, 0, 0, 0};
  float clock = 0;
  int leg = 0;
  int steps = 0;
};

// Hovers and turns slowly, like a block waiting to be fused.
class DemoFloater : public Component {
 public:
  // Radians added to the angles below, so that two floaters do not move in step.
  float phase = 0;

 protected:
  void Start() override { home = GetTransform().LocalPosition(); }
  void Update() override {
    time += static_cast<float>(Dt());
    const float bob = 0.18f * std::sin(time * 2.2f + phase);
    GetTransform().SetLocalPosition(home + glm::vec3(0, bob, 0));
    // The lean of up to 0.35 radians, about 20 degrees, is applied first and the spin about the
    // vertical second, so the leaning cube is carried round.
    GetTransform().SetLocalRotation(
        glm::angleAxis(time * 0.9f + phase, glm::vec3(0, 1, 0)) *
        glm::angleAxis(0.35f * std::sin(time * 1.3f + phase), glm::vec3(1, 0, 0)));
  }

 private:
  glm::vec3 home{0};
  float time = 0;
};

// Breathes in scale, like a goal marker.
class DemoPulse : public Component {
 protected:
  void Update() override {
    time += static_cast<float>(Dt());
    // The width swings between 0.47 and 0.63. The scale is overwritten each frame, so one set from
    // outside would not last.
    const float s = 0.55f + 0.08f * std::sin(time * 3.0f);
    GetTransform().SetLocalScale(glm::vec3(s, 0.12f, s));
  }

 private:
  float time = 0;
};

}  // namespace

void BuildDemoScene(Scene&) {
  SceneObject& cameraObject = SceneObject::Create("Main Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.orthographicSize = 5.6f;
  camera.backgroundTop = {0.47f, 0.72f, 0.85f, 1.0f};
  camera.backgroundBottom = {0.98f, 0.90f, 0.78f, 1.0f};
  // Looks down on the floor's centre from the front left.
  const glm::vec3 centre{(FLOOR_SIZE - 1) * 0.5f, 0.6f, (FLOOR_SIZE - 1) * 0.5f};
  cameraObject.GetTransform().SetLocalEulerAngles({32.0f, 45.0f, 0.0f});
  // Needs the rotation set just above: the camera is moved back 30 units from the centre along its
  // own viewing direction.
  cameraObject.GetTransform().SetLocalPosition(centre - cameraObject.GetTransform().Rotation() *
                                                            glm::vec3(0, 0, 30.0f));

  SceneObject& stage = SceneObject::Create("Stage");
  const glm::vec4 tileA{0.95f, 0.95f, 0.92f, 1.0f};
  const glm::vec4 tileB{0.80f, 0.85f, 0.88f, 1.0f};
  for (int x = 0; x < static_cast<int>(FLOOR_SIZE); ++x) {
    for (int z = 0; z < static_cast<int>(FLOOR_SIZE); ++z) {
      SceneObject& tile = SceneObject::Create("Floor", &stage.GetTransform());
      tile.GetTransform().SetLocalPosition({x, 0, z});
      AddCube(tile, (x + z) % 2 == 0 ? tileA : tileB);
    }
  }

  SceneObject& goal = SceneObject::Create("Goal", &stage.GetTransform());
  // The plate is 0.12 thick, so at 0.56 its underside lies at 0.50, level with the top of the
  // tiles.
  goal.GetTransform().SetLocalPosition({1.5f, 0.56f, 1.5f});
  AddCube(goal, {1.0f, 0.78f, 0.30f, 1.0f})
      .GetMaterial()
      .SetColor(Material::COLOR_EMISSION, {0.18f, 0.12f, 0.0f, 1.0f});
  goal.AddComponent<DemoPulse>();

  SceneObject& player = SceneObject::Create("Player", &stage.GetTransform());
  player.GetTransform().SetLocalPosition({0, 1, 0});
  AddCube(player, {0.98f, 0.42f, 0.45f, 1.0f});
  player.AddComponent<DemoRoller>();

  SceneObject& partner = SceneObject::Create("Partner", &stage.GetTransform());
  partner.GetTransform().SetLocalPosition({1.5f, 2.4f, 1.5f});
  AddCube(partner, {0.36f, 0.62f, 0.98f, 1.0f});
  partner.AddComponent<DemoFloater>();

  SceneObject& spare = SceneObject::Create("Spare", &stage.GetTransform());
  spare.GetTransform().SetLocalPosition({0.2f, 3.3f, 3.4f});
  spare.GetTransform().SetLocalScale(glm::vec3(0.6f));
  AddCube(spare, {0.55f, 0.85f, 0.55f, 1.0f});
  spare.AddComponent<DemoFloater>().phase = 2.0f;
}

}  // namespace tw

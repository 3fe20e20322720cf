#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace tw {

// How a particle is drawn: a camera-facing soft round dot, a thin round ring (a bubble), or a
// soft-cornered square.
enum class ParticleShape { Disc, Ring, Square };

struct ParticleSettings {
  int maxParticles = 64;
  // Particles per second while playing, and particles emitted at once when play starts.
  float emissionRate = 0.0f;
  int burstCount = 0;
  // A system that does not loop stops emitting after its first burst and emission
  // `duration`; with destroyWhenDone its object is destroyed once the last particle is gone.
  bool looping = true;
  float duration = 1.0f;
  bool destroyWhenDone = false;
  // Fills the system with particles of every age when play starts, as if it had long run.
  bool prewarm = false;
  float lifetime = 1.0f;
  float lifetimeJitter = 0.0f;
  // Full size of the box, around the object and turned with it, in which particles appear.
  glm::vec3 spawnBox{0.0f};
  // Start velocity in the object's axes, plus a random part up to the jitter either way.
  glm::vec3 velocity{0.0f};
  glm::vec3 velocityJitter{0.0f};
  // Pushes outwards from the centre at this speed (a burst).
  float radialSpeed = 0.0f;
  glm::vec3 acceleration{0.0f};
  // Fraction of velocity lost per second.
  float drag = 0.0f;
  float startSize = 0.1f;
  float endSize = 0.1f;
  float sizeJitter = 0.0f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  // Fades in over this fraction of the life, so particles appear softly.
  float fadeIn = 0.0f;
  // Sideways wobble (world units) and its frequency in cycles per second.
  float sway = 0.0f;
  float swayFrequency = 1.0f;
  ParticleShape shape = ParticleShape::Disc;
  bool unscaledTime = false;
  // Same seed, same particles: pictures of a run repeat exactly.
  uint32_t seed = 1;
};

// Simple CPU particles in world space, drawn by the renderer after the see-through meshes.
// Plays at the first update after it is enabled (so a template placed after it was made
// emits where it was put); stepping happens in Update on the game clock.
class ParticleSystem : public Component {
 public:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float lifetime;
    float size;
    float phase;
  };
  // What the renderer draws of a particle.
  struct Sprite {
    glm::vec3 position;
    float size;
    glm::vec4 color;
  };

  explicit ParticleSystem(ParticleSettings settings = {});

  ParticleSettings settings;

  void Play();
  // Stops emitting; living particles finish their lives.
  void Stop();
  void Clear();
  void Emit(int count);
  // Steps the particles by `dt` seconds (Update does this each frame).
  void Simulate(float dt);

  bool IsEmitting() const { return emitting; }
  int Count() const { return static_cast<int>(particles.size()); }
  const std::vector<Particle>& Particles() const { return particles; }
  Sprite SpriteOf(const Particle& p) const;

  // Enabled systems on active objects, in the order they were enabled.
  static const std::vector<ParticleSystem*>& Visible();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float Random01();
  float RandomSigned() { return Random01() * 2.0f - 1.0f; }

  std::vector<Particle> particles;
  uint32_t state = 1;
  bool emitting = false;
  bool pendingPlay = false;
  float elapsed = 0.0f;
  float emitCarry = 0.0f;
};

}  // namespace tw

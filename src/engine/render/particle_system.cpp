/*
 * Simulates particles on the CPU in world space and turns each into a sprite to draw. Enabling
 * only lists the system; the next Update calls Play, which resets the random state and emits the
 * burst, and later Updates call Simulate. Random draws share one state, so their order in Emit
 * decides what a given seed produces.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"

namespace tw {

namespace {
// Never freed: components may leave after static destruction began.
std::vector<ParticleSystem*>& List() {
  static auto* list = new std::vector<ParticleSystem*>();
  return *list;
}

constexpr float PREWARM_STEP = 1.0f / 30.0f;
}  // namespace

ParticleSystem::ParticleSystem(ParticleSettings settings) : settings(settings) {}

const std::vector<ParticleSystem*>& ParticleSystem::Visible() {
  return List();
}

void ParticleSystem::OnEnable() {
  List().push_back(this);
  // Played on the next update, once whoever enabled it has placed it.
  pendingPlay = true;
}

void ParticleSystem::OnDisable() {
  std::erase(List(), this);
  Clear();
  emitting = false;
  pendingPlay = false;
}

float ParticleSystem::Random01() {
  // xorshift32: small, fast and the same on every machine.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
  pendingPlay = false;
  // Zero would stay zero through the shifts and xors of Random01, so a seed of 0 becomes 1.
  state = settings.seed ? settings.seed : 1;
  particles.clear();
  particles.reserve(static_cast<size_t>(std::max(settings.maxParticles, 0)));
  emitting = true;
  elapsed = 0.0f;
  emitCarry = 0.0f;
  Emit(settings.burstCount);
  if (settings.prewarm && settings.looping) {
    const float span = settings.lifetime + settings.lifetimeJitter;
    // Steps through the longest possible lifetime, so the ages are already spread out. A lifetime
    // of 1 s with no jitter takes about 30 steps.
    for (float t = 0.0f; t < span; t += PREWARM_STEP) Simulate(PREWARM_STEP);
  }
}

void ParticleSystem::Stop() {
  emitting = false;
}

void ParticleSystem::Clear() {
  particles.clear();
}

void ParticleSystem::Emit(int count) {
  const glm::mat4 pose = GetTransform().LocalToWorldMatrix();
  const glm::mat3 axes(pose);
  const glm::vec3 origin(pose[3]);
  // Particles beyond maxParticles are dropped, not kept for later.
  for (int i = 0; i < count && static_cast<int>(particles.size()) < settings.maxParticles; ++i) {
    Particle p{};
    const glm::vec3 local(RandomSigned() * 0.5f * settings.spawnBox.x,
                          RandomSigned() * 0.5f * settings.spawnBox.y,
                          RandomSigned() * 0.5f * settings.spawnBox.z);
    p.position = origin + axes * local;
    glm::vec3 v = settings.velocity + glm::vec3(RandomSigned(), RandomSigned(), RandomSigned()) *
                                          settings.velocityJitter;
    if (settings.radialSpeed != 0.0f) {
      // The y part falls in 0 to 1, so the push never points down in the object's axes.
      glm::vec3 dir(RandomSigned(), RandomSigned() * 0.5f + 0.5f, RandomSigned());
      // A vector this close to zero has no usable direction to normalize, so it is replaced by
      // straight up.
      if (glm::dot(dir, dir) < 1e-6f) dir = glm::vec3(0, 1, 0);
      v += glm::normalize(dir) * settings.radialSpeed;
    }
    p.velocity = axes * v;
    // The floor keeps the lifetime above zero, as SpriteOf divides by it.
    p.lifetime = std::max(0.01f, settings.lifetime + RandomSigned() * settings.lifetimeJitter);
    p.size = std::max(0.0f, 1.0f + RandomSigned() * settings.sizeJitter);
    p.phase = Random01() * glm::two_pi<float>();
    p.age = 0.0f;
    particles.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  for (Particle& p : particles) {
    p.age += dt;
    p.velocity += settings.acceleration * dt;
    // With drag 2 and a step of 0.1 s, 0.8 of the velocity stays. The clamp stops a long step from
    // reversing the motion.
    p.velocity *= std::max(0.0f, 1.0f - settings.drag * dt);
    p.position += p.velocity * dt;
  }
  // The dead go before new ones are emitted, which frees their places under maxParticles.
  std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emitting) {
    elapsed += dt;
    if (!settings.looping && elapsed >= settings.duration) {
      emitting = false;
    } else if (settings.emissionRate > 0.0f) {
      // The fraction carries over: at rate 10 and steps of 0.25 s, 2.5 emits 2 and leaves 0.5,
      // then 3.0 emits 3.
      emitCarry += settings.emissionRate * dt;
      const int n = static_cast<int>(emitCarry);
      emitCarry -= static_cast<float>(n);
      Emit(n);
    }
  }
}

void ParticleSystem::Update() {
  if (pendingPlay) {
    Play();
    return;
  }
  const Time& time = Engine::I().GetTime();
  Simulate(static_cast<float>(settings.unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime()));
  if (settings.destroyWhenDone && !emitting && particles.empty()) Object().Destroy();
}

ParticleSystem::Sprite ParticleSystem::SpriteOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  Sprite s;
  s.position = p.position;
  if (settings.sway != 0.0f) {
    // Sway shifts only the sprite, not the simulated position. The random phase keeps neighbours
    // from swaying in step.
    const float w = glm::two_pi<float>() * settings.swayFrequency * p.age + p.phase;
    s.position += glm::vec3(std::sin(w), 0.0f, std::cos(w * 0.7f)) * settings.sway;
  }
  s.size = p.size * (settings.startSize + (settings.endSize - settings.startSize) * t);
  s.color = settings.startColor + (settings.endColor - settings.startColor) * t;
  // With fadeIn 0.2, a particle at t 0.05 has a quarter of its alpha.
  if (settings.fadeIn > 0.0f && t < settings.fadeIn) s.color.a *= t / settings.fadeIn;
  return s;
}

}  // namespace tw

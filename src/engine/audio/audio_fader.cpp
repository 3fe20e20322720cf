/*
 * Moves values over time through getter and setter callbacks, one shared state per fade. The
 * handle and the fader hold the same state, so Complete or Kill on a handle is seen by the next
 * Update, which drops inactive fades.
 */
#include "engine/audio/audio_fader.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace tw {

namespace {
double OutQuad(double t) {
  return t * (2.0 - t);
}

// The fade is marked inactive and its callback moved out before the call, so the callback may use
// Complete or Kill on this same fade without running twice or destroying itself.
void Finish(detail::AudioFadeState& s) {
  s.active = false;
  s.set(s.end);
  if (auto cb = std::move(s.onComplete)) cb();
}
}  // namespace

bool AudioFade::IsActive() const {
  return state && state->active;
}

void AudioFade::Complete() {
  if (!IsActive()) return;
  Finish(*state);
}

void AudioFade::Kill() {
  if (!state) return;
  state->active = false;
  state->onComplete = nullptr;
}

AudioFade AudioFader::Fade(std::function<float()> get, std::function<void(float)> set, float end,
                           double duration, std::function<void()> onComplete) {
  auto s = std::make_shared<detail::AudioFadeState>();
  s->get = std::move(get);
  s->set = std::move(set);
  s->end = end;
  s->duration = duration;
  s->onComplete = std::move(onComplete);
  fades.push_back(s);
  return AudioFade(s);
}

int AudioFader::ActiveCount() const {
  return static_cast<int>(
      std::count_if(fades.begin(), fades.end(), [](const auto& s) { return s->active; }));
}

void AudioFader::Update() {
  const double dt = Engine::I().GetTime().DeltaTime();
  // Callbacks may start or finish fades: walk a copy.
  auto current = fades;
  for (auto& s : current) {
    if (!s->active) continue;
    if (!s->started) {
      s->started = true;
      s->start = s->get();
    }
    s->elapsed += dt;
    if (s->duration <= 0 || s->elapsed >= s->duration) {
      Finish(*s);
      continue;
    }
    // Fast at first, then slowing: halfway through, k is 0.5 * 1.5 = 0.75, so a fade from 1 to 0
    // stands at 0.25.
    const double k = OutQuad(s->elapsed / s->duration);
    s->set(static_cast<float>(s->start + (s->end - s->start) * k));
  }
  std::erase_if(fades, [](const auto& s) { return !s->active; });
}

void AudioFader::OnDestroy() {
  for (auto& s : fades) {
    s->active = false;
    s->onComplete = nullptr;
  }
  fades.clear();
}

}  // namespace tw

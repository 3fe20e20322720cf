#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/component.h"

namespace tw {

namespace detail {
struct AudioFadeState {
  std::function<float()> get;
  std::function<void(float)> set;
  float start = 0;
  float end = 0;
  double duration = 0;
  double elapsed = 0;
  bool started = false;
  bool active = true;
  std::function<void()> onComplete;
};
}  // namespace detail

// A running fade; a default one is "no fade". Copies share it.
class AudioFade {
 public:
  AudioFade() = default;
  bool IsActive() const;
  // Jumps to the end value and runs the completion callback.
  void Complete();
  // Stops where it is, without the callback.
  void Kill();

 private:
  friend class AudioFader;
  explicit AudioFade(std::shared_ptr<detail::AudioFadeState> s) : state(std::move(s)) {}
  std::shared_ptr<detail::AudioFadeState> state;
};

// Volume and pitch fades of the voices on one object, advanced every frame on the scaled
// game clock with an out-quad curve. They end with the object.
class AudioFader : public Component {
 public:
  // Starts with the next frame from the value `get` gives then, so a one-second fade ends
  // 60 frames later at 60 fps; a duration of 0 or less lands on `end` in that frame.
  AudioFade Fade(std::function<float()> get, std::function<void(float)> set, float end,
                 double duration, std::function<void()> onComplete = {});
  int ActiveCount() const;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<std::shared_ptr<detail::AudioFadeState>> fades;
};

}  // namespace tw

#pragma once

#include <functional>
#include <memory>

#include "engine/core/inplace_action.h"
#include "engine/routine/routine.h"
#include "engine/tween/ease.h"

namespace tw {

class SceneObject;
class Component;
class TweenCore;

// A completion or sequence callback, kept inside the tween: no heap for its captures.
using TweenCallback = InplaceAction<128>;

enum class LoopType { Restart, Yoyo, Incremental };
// Fast takes the shortest way to the end angles; FastBeyond360 turns through the whole
// difference, so 720 degrees are two full turns.
enum class RotateMode { Fast, FastBeyond360 };

// A cheap, copyable handle to a tween or sequence; a default one is "no tween".
// Tweens start playing at creation and advance from the next tween update on.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<TweenCore> core) : core(std::move(core)) {}

  TweenHandle& SetEase(Ease e, float overshoot = DEFAULT_OVERSHOOT);
  TweenHandle& SetDelay(double seconds);
  // loops < 0: endless. Counts every play, so 2 plays the tween twice.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is an offset from the value the tween starts from.
  TweenHandle& SetRelative(bool relative = true);
  // Advance on real time, ignoring the global time scale.
  TweenHandle& SetUnscaled(bool unscaled = true);
  // Killed (no callbacks) once the object is removed.
  TweenHandle& SetLink(SceneObject& object);
  TweenHandle& SetLink(Component& component);
  TweenHandle& OnComplete(TweenCallback callback);

  // complete=true: jump to the end and run OnComplete first.
  void Kill(bool complete = false);
  // Jump to the end and run OnComplete. An endless tween has no end and keeps playing.
  void Complete();
  bool IsActive() const;
  bool IsComplete() const;
  // One loop, without the delay.
  double Duration() const;
  // co_await in a routine; resumes when the tween completes or is killed.
  WaitSignal WaitForCompletion() const;

  bool Valid() const { return static_cast<bool>(core); }
  const std::shared_ptr<TweenCore>& Core() const { return core; }

 private:
  std::shared_ptr<TweenCore> core;
};

}  // namespace tw

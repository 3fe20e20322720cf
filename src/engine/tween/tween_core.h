#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/scene/life_token.h"
#include "engine/tween/tween.h"

namespace tw {

class SequenceCore;

// Shared state of one tween or sequence. Time `t` is measured from the start of play,
// delay included; Goto puts the target in the state of that moment.
class TweenCore : public WaitSource {
 public:
  static constexpr double TIME_EPSILON = 1e-9;

  TweenCore() = default;
  ~TweenCore() override = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  bool Endless() const { return loops < 0; }
  // Delay plus every loop; only meaningful when not endless.
  double FullDuration() const { return delay + duration * (loops < 1 ? 1 : loops); }
  bool Nested() const { return nested; }
  // Whether the objects it is bound to (its link, the transform it drives) still exist.
  bool TargetsAlive() const;

  // Moves the target to time t. Completion callbacks of nested tweens run only when asked.
  void Goto(double t, bool completionCallbacks);
  // Advances by dt; completes when the last loop ends.
  void Advance(double dt);
  // Jumps to the end; completion callbacks run only when asked. Deferred while the tween
  // is in the middle of its own step (a callback of its own completing it).
  void Finish(bool completionCallbacks);
  // Stops where it is, without callbacks.
  void KillNow();
  // Waiting routines wake when the tween ends, completed or killed.
  bool IsDone() const override { return !active; }
  void AddWaiter(RoutineWake wake) override;
  virtual bool IsSequence() const { return false; }
  // A tween that moves many objects stops moving those of `token` alone; how many it let go.
  virtual int DropPartsOf(const LifeToken* token) {
    (void)token;
    return 0;
  }

  // Settings.
  double duration = 0;
  double delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = DEFAULT_OVERSHOOT;
  bool relative = false;
  bool unscaled = false;
  bool hasLink = false;
  WeakLifeToken link;
  bool hasTarget = false;
  WeakLifeToken target;
  TweenCallback onComplete;

  // State.
  bool active = true;
  bool complete = false;
  bool started = false;  // start values taken (the delay is over)
  bool played = false;   // the manager has advanced it at least once
  double elapsed = 0;
  bool nested = false;  // owned and played by a sequence
  uint64_t serial = 0;  // order of addition to the manager

 protected:
  friend class SequenceCore;
  virtual void OnStart() {}
  // loop: index of the current loop; pos: time inside it, in [0, duration].
  virtual void Render(int64_t loop, double pos, bool completionCallbacks) = 0;
  // The tween ended (completed or killed); a sequence ends what it holds.
  virtual void OnEnded(bool completed) { (void)completed; }
  void End(bool completed, bool completionCallbacks);
  void Step(double t, bool completionCallbacks);
  // Runs a stored callback so that it may replace itself while running.
  static void Invoke(TweenCallback& callback);

 private:
  WakeList waiters;
  bool stepping = false;
  bool finishRequested = false;
  bool finishCallbacks = false;
};

// A tween of a value read and written through a getter and a setter.
template <class T>
class ValueTween : public TweenCore {
 public:
  ValueTween(std::function<T()> get, std::function<void(T)> set, T end)
      : getter(std::move(get)), setter(std::move(set)), endValue(end) {}

 protected:
  void OnStart() override {
    if (!TargetsAlive() || !getter) return;
    startValue = getter();
    changeValue = ChangeFrom(startValue);
  }
  virtual T ChangeFrom(const T& start) const { return relative ? endValue : endValue - start; }
  void Render(int64_t loop, double pos, bool) override {
    if (!TargetsAlive() || !setter) return;
    const double p = duration > 0 ? pos / duration : 1.0;
    const bool backward = loopType == LoopType::Yoyo && loop % 2 == 1;
    double k = EaseValue(ease, backward ? 1.0 - p : p, overshoot);
    if (loopType == LoopType::Incremental) k += static_cast<double>(loop);
    setter(startValue + changeValue * static_cast<float>(k));
  }

  std::function<T()> getter;
  std::function<void(T)> setter;
  T endValue;
  T startValue{};
  T changeValue{};
};

// A timeline of tweens and callbacks, played as one tween.
class SequenceCore : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }
  bool IsSequence() const override { return true; }
  // Whether tweens and callbacks can still be added.
  bool Open() const { return !played && !Nested() && active; }
  // Returns false (and adds nothing) when the tween cannot be taken in.
  bool AddTween(double at, const std::shared_ptr<TweenCore>& tween, bool join);
  void AddCallback(double at, TweenCallback callback);
  void AddInterval(double seconds);
  double LastInsertTime() const { return lastInsert; }

 protected:
  void Render(int64_t loop, double pos, bool completionCallbacks) override;
  void OnEnded(bool completed) override;

 private:
  struct Item {
    double start = 0;
    double full = 0;  // how long the tween plays, its delay and loops included
    std::shared_ptr<TweenCore> tween;
    TweenCallback callback;
    double last = -1;  // the tween's time at the last pass; < 0: never reached
  };
  void Insert(Item item);
  void Rewind();
  // Moves the play head inside loop `loop` to `pos`.
  void Pass(int64_t loop, double pos, bool completionCallbacks);
  void Forward(double from, double to, bool completionCallbacks);
  void Backward(double from, double to);

  // By start time; equal times keep the order they were added. Pooled: a stage builds a
  // sequence per block.
  std::vector<Item, PoolAllocator<Item>> items;
  double lastInsert = 0;
  int64_t currentLoop = -1;
  double currentPos = 0;
  double head = -1;  // play head on the timeline; -1: before the start, nothing passed yet
};

}  // namespace tw

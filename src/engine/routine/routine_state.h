#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine/routine.h"

namespace tw {

// The root of a started routine and what it waits on.
class RoutineState : public std::enable_shared_from_this<RoutineState> {
 public:
  enum class Wait { None, Frame, Time, UnscaledTime, Condition, Signal };

  explicit RoutineState(Routine r) : routine(std::move(r)) {}
  ~RoutineState();

  void Begin();
  void Resume();
  void Finish();
  void Stop();
  bool Done() const { return finished || stopped; }
  // Frees the coroutine frames once ended (not while running).
  void ReleaseFrame() {
    if (!running) routine = Routine();
  }

  void WaitFrame(std::coroutine_handle<> leaf, int64_t frame);
  void WaitTime(std::coroutine_handle<> leaf, double until, bool unscaled);
  void WaitCondition(std::coroutine_handle<> leaf, std::function<bool()> condition);
  // Returns the wake for the current wait.
  RoutineWake WaitSignal(std::coroutine_handle<> leaf);
  void AddWaiter(RoutineWake wake) { waiters.Add(std::move(wake)); }
  bool IsWaitOver(int64_t frame, double time, double unscaledTime) const;

 private:
  void NotifyWaiters();
  friend class RoutineWake;

  Routine routine;
  std::coroutine_handle<> leaf;
  Wait wait = Wait::None;
  uint64_t waitSerial = 0;
  int64_t waitFrame = 0;
  double waitUntil = 0;
  std::function<bool()> condition;
  WakeList waiters;
  bool running = false;
  bool finished = false;
  bool stopped = false;
  bool stopWhenSuspended = false;
};

}  // namespace tw

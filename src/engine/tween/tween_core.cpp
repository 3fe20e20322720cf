/*
 * Turns a moment on a tween's clock into a loop index and a position inside that loop, and carries
 * the tween to its end. Advance moves the clock and goes through Step to Goto, which hands the
 * result to Render; Finish and KillNow both close the tween through End. Callbacks may call back
 * into the tween on the way, so the active and stepping flags decide what such a call may still
 * do.
 */
#include "engine/tween/tween_core.h"

#include <algorithm>
#include <cmath>

namespace tw {

bool TweenCore::TargetsAlive() const {
  if (hasLink && !IsAlive(link)) return false;
  if (hasTarget && !IsAlive(target)) return false;
  return true;
}

void TweenCore::Goto(double t, bool completionCallbacks) {
  if (t < delay - TIME_EPSILON) {
    // Still waiting; a tween that already played is put back at its start (a rewind).
    if (started) Render(0, 0, completionCallbacks);
    return;
  }
  if (!started) {
    started = true;
    OnStart();
    // A getter run by OnStart may have killed the tween; nothing is rendered then.
    if (!active) return;
  }
  const double local = std::max(0.0, t - delay);
  int64_t loop = 0;
  double pos = 0;
  if (duration <= 0) {
    loop = Endless() ? 0 : std::max(loops, 1) - 1;
  } else if (!Endless() && local >= duration * loops - TIME_EPSILON) {
    // With duration 2 and 3 loops, time 6 would floor to loop 3, one too many; this gives loop 2
    // at position 2.
    loop = loops - 1;
    pos = duration;
  } else {
    loop = static_cast<int64_t>(std::floor(local / duration));
    pos = std::clamp(local - static_cast<double>(loop) * duration, 0.0, duration);
  }
  Render(loop, pos, completionCallbacks);
}

void TweenCore::Step(double t, bool completionCallbacks) {
  stepping = true;
  Goto(t, completionCallbacks);
  stepping = false;
  if (finishRequested) {
    finishRequested = false;
    if (active) Finish(finishCallbacks);
  }
}

void TweenCore::Advance(double dt) {
  elapsed += dt;
  if (!Endless() && elapsed + TIME_EPSILON >= FullDuration()) {
    Finish(true);
  } else {
    Step(elapsed, true);
  }
}

void TweenCore::Finish(bool completionCallbacks) {
  if (!active || Endless() || nested) return;
  if (!TargetsAlive()) {
    KillNow();
    return;
  }
  if (stepping) {
    // Completed from one of its own callbacks: finish once the current step is through.
    finishRequested = true;
    finishCallbacks = finishCallbacks || completionCallbacks;
    return;
  }
  elapsed = FullDuration();
  Step(elapsed, completionCallbacks);
  End(true, completionCallbacks);
}

void TweenCore::KillNow() {
  End(false, false);
}

void TweenCore::End(bool completed, bool completionCallbacks) {
  if (!active) return;
  // Cleared before any callback, so an End called from one returns at once.
  active = false;
  complete = completed;
  OnEnded(completed);
  if (completed && completionCallbacks && onComplete) Invoke(onComplete);
  waiters.WakeAll();
}

void TweenCore::AddWaiter(RoutineWake wake) {
  if (!active) {
    wake();
    return;
  }
  waiters.Add(std::move(wake));
}

void TweenCore::Invoke(TweenCallback& callback) {
  // Moved out first, so a callback that assigns a new one does not destroy itself while running.
  TweenCallback running = std::move(callback);
  callback = nullptr;
  running();
  if (!callback) callback = std::move(running);
}

}  // namespace tw

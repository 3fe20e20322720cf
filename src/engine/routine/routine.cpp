/*
 * Runs coroutines as steps spread over frames. Each started routine has a RoutineState, the root
 * shared by the routines it awaits inline; an await records there which innermost frame, the leaf,
 * to resume and what ends the wait. The scheduler's pass resumes leaves whose frame, time or
 * condition has come, while signal waits are resumed by a RoutineWake. Finishing or stopping only
 * queues the state and wakes its waiters; Collect releases the coroutine frames afterwards.
 */
#include "engine/routine/routine.h"

#include <exception>
#include <utility>

#include "engine/core/block_pool.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/routine/routine_state.h"

namespace tw {

namespace {
// Absorbs rounding in summed times: ten steps of 0.1 add up to just under 1.0 and still end a wait
// until 1.0.
constexpr double TIME_EPSILON = 1e-9;

RoutineScheduler& Scheduler() {
  return Engine::I().GetRoutines();
}
const Time& Clock() {
  return Engine::I().GetTime();
}
}  // namespace

// ---- Routine ----

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle) handle.destroy();
    handle = other.handle;
    other.handle = {};
  }
  return *this;
}

// Destroying a suspended frame destroys its locals too, including nested routines it owns.
Routine::~Routine() {
  if (handle) handle.destroy();
}

// The child takes over the parent's root, so its waits suspend the whole chain. Returning its
// handle starts it at once without deepening the call stack.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  handle.promise().root = parent.promise().root;
  handle.promise().continuation = parent;
  return handle;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  // A nested routine passes control back to its parent; only the outermost one finishes the state.
  // The frame stays suspended here until its owner destroys it.
  if (p.continuation) return p.continuation;
  if (p.root) p.root->Finish();
  return std::noop_coroutine();
}

// Rethrows only to log the message, then ends the program; the exception does not reach an
// awaiting routine.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::Error("routine failed");
  }
  std::terminate();
}

Routine EmptyRoutine() {
  co_return;
}

// ---- RoutineState ----

RoutineState::~RoutineState() = default;

void RoutineState::Begin() {
  // Set before the first step, because the awaiters reach the state through `root`.
  routine.handle.promise().root = this;
  leaf = routine.handle;
  Resume();
}

void RoutineState::Resume() {
  if (Done() || running) return;
  auto self = shared_from_this();  // a routine may drop the last handle to itself
  // The old wait is cleared before resuming, as the routine may record a new one during the call.
  // The new serial makes wakes from the old wait stale.
  wait = Wait::None;
  condition = nullptr;
  ++waitSerial;
  std::coroutine_handle<> h = leaf;
  leaf = {};
  running = true;
  h.resume();
  running = false;
  if (stopWhenSuspended && !finished) Stop();
}

// Called from the final suspend, still inside Resume, so the frame is queued here and not freed.
void RoutineState::Finish() {
  finished = true;
  wait = Wait::None;
  RoutineScheduler& s = Scheduler();
  s.ended.push_back(shared_from_this());
  NotifyWaiters();
}

void RoutineState::Stop() {
  if (Done()) return;
  if (running) {
    // Cannot free a frame that is executing; stop when it next suspends.
    stopWhenSuspended = true;
    return;
  }
  stopped = true;
  wait = Wait::None;
  condition = nullptr;
  // Outdates any wake still held elsewhere.
  ++waitSerial;
  Scheduler().ended.push_back(shared_from_this());
  NotifyWaiters();
}

void RoutineState::NotifyWaiters() {
  waiters.WakeAll();
}

void RoutineState::WaitFrame(std::coroutine_handle<> l, int64_t frame) {
  leaf = l;
  wait = Wait::Frame;
  waitFrame = frame;
}

void RoutineState::WaitTime(std::coroutine_handle<> l, double until, bool unscaled) {
  leaf = l;
  wait = unscaled ? Wait::UnscaledTime : Wait::Time;
  waitUntil = until;
}

void RoutineState::WaitCondition(std::coroutine_handle<> l, std::function<bool()> c) {
  leaf = l;
  wait = Wait::Condition;
  condition = std::move(c);
}

RoutineWake RoutineState::WaitSignal(std::coroutine_handle<> l) {
  leaf = l;
  wait = Wait::Signal;
  // The wake holds the state weakly and carries the current serial, so it neither prolongs the
  // routine's life nor fits a later wait.
  return RoutineWake(weak_from_this(), waitSerial);
}

// ---- RoutineWake, WakeList ----

void RoutineWake::operator()() const {
  auto s = state.lock();
  // A wake made at serial 5 does nothing once the routine has moved on to wait 6.
  if (s && !s->Done() && s->wait == RoutineState::Wait::Signal && s->waitSerial == serial) {
    s->Resume();
  }
}

void WakeList::Add(RoutineWake wake) {
  // The single slot is refilled only when `more` is empty too, or a newcomer would jump the queue.
  if (!hasFirst && more.empty()) {
    first = std::move(wake);
    hasFirst = true;
  } else {
    more.push_back(std::move(wake));
  }
}

void WakeList::WakeAll() {
  const bool had = std::exchange(hasFirst, false);
  const RoutineWake one = std::exchange(first, RoutineWake());
  const std::vector<RoutineWake> rest = std::exchange(more, {});
  if (had) one();
  for (const RoutineWake& wake : rest) wake();
}

bool RoutineState::IsWaitOver(int64_t frame, double time, double unscaledTime) const {
  switch (wait) {
    case Wait::Frame:
      // Strictly later: a wait begun in frame 10 ends in frame 11, not in another pass of frame
      // 10.
      return frame > waitFrame;
    case Wait::Time:
      return time + TIME_EPSILON >= waitUntil;
    case Wait::UnscaledTime:
      return unscaledTime + TIME_EPSILON >= waitUntil;
    case Wait::Condition:
      return condition && condition();
    case Wait::None:
    // Polling does not end a signal wait; only its wake does.
    case Wait::Signal:
      return false;
  }
  return false;
}

// ---- RoutineHandle ----

RoutineHandle RoutineHandle::Start(Routine routine) {
  RoutineHandle h = Prepare(std::move(routine));
  h.Begin();
  return h;
}

RoutineHandle RoutineHandle::Prepare(Routine routine) {
  // An empty routine gives an empty handle, which counts as done and which Begin ignores.
  if (!routine.Valid()) return RoutineHandle();
  return RoutineHandle(MakePooled<RoutineState>(std::move(routine)));
}

void RoutineHandle::Begin() {
  if (!state || state->Done()) return;
  Scheduler().active.push_back(state);
  state->Begin();
}

bool RoutineHandle::IsDone() const {
  return !state || state->Done();
}

void RoutineHandle::Stop() {
  if (state) state->Stop();
}

void RoutineHandle::await_suspend(Routine::Handle waiter) const {
  // `state` is set here, since await_ready already returns true for an empty handle.
  state->AddWaiter(waiter.promise().root->WaitSignal(waiter));
}

// ---- awaiters ----

void NextFrame::await_suspend(Routine::Handle h) const {
  h.promise().root->WaitFrame(h, Clock().FrameCount());
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  h.promise().root->WaitTime(h, Clock().TimeSinceStart() + seconds, false);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  h.promise().root->WaitTime(h, Clock().UnscaledTimeSinceStart() + seconds, true);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  h.promise().root->WaitCondition(h, condition);
}

void WaitSignal::await_suspend(Routine::Handle h) const {
  source->AddWaiter(h.promise().root->WaitSignal(h));
}

// ---- RoutineScheduler ----

RoutineScheduler::RoutineScheduler() {
  // Room for a busy turn, so starting and ending routines allocates nothing.
  active.reserve(64);
  ended.reserve(64);
  collecting.reserve(64);
}

void RoutineScheduler::Update(int64_t frame, double time, double unscaledTime) {
  // Routines started during this pass wait for the next frame's pass.
  const size_t count = active.size();
  // The size is checked again each time because a resumed routine may cause a Collect that shrinks
  // `active`.
  for (size_t i = 0; i < count && i < active.size(); ++i) {
    // A copy, as starting a routine during Resume can reallocate the vector.
    std::shared_ptr<RoutineState> s = active[i];
    if (!s->Done() && s->IsWaitOver(frame, time, unscaledTime)) s->Resume();
  }
  Collect();
}

void RoutineScheduler::Collect() {
  std::erase_if(active, [](const std::shared_ptr<RoutineState>& s) { return s->Done(); });
  // Destroying frames can end other routines (their handles go): loop until quiet. The
  // outer call does the looping when that lands here again.
  if (inCollect) return;
  inCollect = true;
  while (!ended.empty()) {
    // Swapped out first, so states that end during the release go into `ended` and not into the
    // list being walked.
    collecting.swap(ended);
    for (auto& s : collecting) s->ReleaseFrame();
    collecting.clear();
  }
  inCollect = false;
}

void RoutineScheduler::StopAll() {
  // Stopping wakes waiters, which may start routines and grow `active`, so the loop walks a copy.
  auto all = active;
  for (auto& s : all) s->Stop();
  Collect();
}

}  // namespace tw

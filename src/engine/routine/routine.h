#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/block_pool.h"

namespace tw {

class RoutineState;

// A step routine: a lazily started coroutine that owns its frame (move-only).
// Inside a routine: co_await NextFrame{}, WaitForSeconds{s}, WaitForSecondsRealtime{s},
// WaitUntil{pred}, another Routine (runs inline), a RoutineHandle, or a tween's completion.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineState* root = nullptr;
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from the block pool: a turn starts a dozen routines.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      BlockPool::Free(frame, size);
    }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  bool Valid() const { return static_cast<bool>(handle); }

  // Awaiting a routine runs it as part of the awaiting one.
  bool await_ready() const noexcept { return !handle || handle.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  friend class RoutineState;
  explicit Routine(Handle h) : handle(h) {}
  Handle handle;
};

// A routine that does nothing (for "no step to take").
Routine EmptyRoutine();

// A started routine. Copies share it; it is done when finished or stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  static RoutineHandle Start(Routine routine);
  // Start in two steps, so the owner can hold the handle before the first step runs.
  static RoutineHandle Prepare(Routine routine);
  void Begin();

  bool IsDone() const;
  void Stop();

  bool await_ready() const noexcept { return IsDone(); }
  void await_suspend(Routine::Handle waiter) const;
  void await_resume() const noexcept {}

 private:
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state(std::move(s)) {}
  std::shared_ptr<RoutineState> state;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Scaled game time; zero or less continues at once.
struct WaitForSeconds {
  double seconds;
  bool await_ready() const noexcept { return seconds <= 0; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  double seconds;
  bool await_ready() const noexcept { return seconds <= 0; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Checked once a frame, with the other waits.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes a routine suspended on a signal, if it still waits on that very wait; a plain
// value (no callable to box), so handing one over allocates nothing.
class RoutineWake {
 public:
  RoutineWake() = default;
  RoutineWake(std::weak_ptr<RoutineState> state, uint64_t serial)
      : state(std::move(state)), serial(serial) {}
  void operator()() const;

 private:
  std::weak_ptr<RoutineState> state;
  uint64_t serial = 0;
};

// The wakes left with something awaited, woken in the order they came. One is kept in
// place: almost everything awaited has a single waiter.
class WakeList {
 public:
  void Add(RoutineWake wake);
  // Empties the list first, so a wake may add new waiters.
  void WakeAll();

 private:
  RoutineWake first;
  bool hasFirst = false;
  std::vector<RoutineWake> more;
};

// Something a routine can await through WaitSignal (a tween's completion, say).
class WaitSource {
 public:
  virtual ~WaitSource() = default;
  virtual bool IsDone() const = 0;
  // Keeps the wake until done; wakes at once when already done.
  virtual void AddWaiter(RoutineWake wake) = 0;
};

// Resumed once the source is done; a missing source counts as done.
struct WaitSignal {
  std::shared_ptr<WaitSource> source;
  bool await_ready() const { return !source || source->IsDone(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Runs the routines whose wait is over. The frame loop calls Update once a frame.
class RoutineScheduler {
 public:
  RoutineScheduler();
  void Update(int64_t frame, double time, double unscaledTime);
  // Frees the frames of routines that ended.
  void Collect();
  void StopAll();
  int ActiveCount() const { return static_cast<int>(active.size()); }

 private:
  friend class RoutineState;
  friend class RoutineHandle;
  std::vector<std::shared_ptr<RoutineState>> active;
  std::vector<std::shared_ptr<RoutineState>> ended;
  std::vector<std::shared_ptr<RoutineState>> collecting;  // kept so Collect allocates nothing
  bool inCollect = false;
  bool updating = false;
};

}  // namespace tw

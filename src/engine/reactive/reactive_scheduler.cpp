/*
 * Keeps all waiting callbacks in one list, and Update runs the due ones. Each maker sets a due
 * time or frame from the engine's clock and passes the entry to Add, whose subscription cancels
 * it. Cancelled and finished entries are only marked dead, then leave the list at the end of
 * Update.
 */
#include "engine/reactive/reactive_scheduler.h"

#include <algorithm>

#include "engine/core/block_pool.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace tw {

namespace {
// Absorbs rounding: 0.1 + 0.2 comes out slightly above 0.3, which could make a timer a frame late.
constexpr double TIME_EPSILON = 1e-9;
}

Subscription ReactiveScheduler::Add(std::shared_ptr<Entry> entry) {
  entries.push_back(entry);
  std::weak_ptr<Entry> weak = entry;
  // The weak pointer lets the subscription outlive its entry, as after Clear.
  return Subscription([weak] {
    if (auto e = weak.lock()) e->alive = false;
  });
}

Subscription ReactiveScheduler::Timer(double seconds, std::function<void()> callback,
                                      bool unscaled) {
  const Time& t = Engine::I().GetTime();
  auto e = MakePooled<Entry>();
  e->kind = Kind::Timer;
  e->unscaled = unscaled;
  e->due = (unscaled ? t.UnscaledTimeSinceStart() : t.TimeSinceStart()) + seconds;
  e->callback = std::move(callback);
  return Add(e);
}

Subscription ReactiveScheduler::Interval(double seconds, std::function<void()> callback,
                                         bool unscaled) {
  const Time& t = Engine::I().GetTime();
  auto e = MakePooled<Entry>();
  e->kind = Kind::Interval;
  e->unscaled = unscaled;
  // Zero or negative seconds become one microsecond, so the due time still moves forward.
  e->period = std::max(seconds, 1e-6);
  e->due = (unscaled ? t.UnscaledTimeSinceStart() : t.TimeSinceStart()) + e->period;
  e->callback = std::move(callback);
  return Add(e);
}

Subscription ReactiveScheduler::DelayFrame(int frames, std::function<void()> callback) {
  auto e = MakePooled<Entry>();
  e->kind = Kind::Frames;
  e->dueFrame = Engine::I().GetTime().FrameCount() + std::max(frames, 1);
  e->callback = std::move(callback);
  return Add(e);
}

Subscription ReactiveScheduler::EveryUpdate(std::function<void()> callback) {
  auto e = MakePooled<Entry>();
  e->kind = Kind::EveryFrame;
  e->dueFrame = Engine::I().GetTime().FrameCount() + 1;
  e->callback = std::move(callback);
  return Add(e);
}

void ReactiveScheduler::Update(const Time& time) {
  // Entries added by callbacks wait for a later frame.
  const size_t count = entries.size();
  for (size_t i = 0; i < count; ++i) {
    // Holds its own reference, since a callback may add entries and reallocate the list.
    std::shared_ptr<Entry> e = entries[i];
    if (!e->alive) continue;
    const double now = e->unscaled ? time.UnscaledTimeSinceStart() : time.TimeSinceStart();
    switch (e->kind) {
      case Kind::Timer:
        if (now + TIME_EPSILON >= e->due) {
          e->alive = false;
          e->callback();
        }
        break;
      case Kind::Interval:
        if (now + TIME_EPSILON >= e->due) {
          // Steps from the old due time, so lateness does not add up. A late interval catches up
          // one call per Update: with period 0.5 and due 0.5, a frame at 1.7 fires once and leaves
          // 1.0 due.
          e->due += e->period;
          e->callback();
        }
        break;
      case Kind::Frames:
        if (time.FrameCount() >= e->dueFrame) {
          e->alive = false;
          e->callback();
        }
        break;
      case Kind::EveryFrame:
        if (time.FrameCount() >= e->dueFrame) e->callback();
        break;
    }
  }
  std::erase_if(entries, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
}

void ReactiveScheduler::Clear() {
  entries.clear();
}

}  // namespace tw

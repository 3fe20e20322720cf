#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/reactive/subscription.h"

namespace tw {

class Time;

// Timers, frame delays and per-frame callbacks on the game clock (or unscaled on request).
// All run at frame step 5, in the order they were made.
class ReactiveScheduler {
 public:
  // Once, after `seconds` of game time.
  Subscription Timer(double seconds, std::function<void()> callback, bool unscaled = false);
  // Every `seconds`, first after `seconds`.
  Subscription Interval(double seconds, std::function<void()> callback, bool unscaled = false);
  // Once, `frames` frames from now (1 = the next frame).
  Subscription DelayFrame(int frames, std::function<void()> callback);
  // Every frame from the next one on.
  Subscription EveryUpdate(std::function<void()> callback);

  void Update(const Time& time);
  void Clear();
  int PendingCount() const { return static_cast<int>(entries.size()); }

 private:
  enum class Kind { Timer, Interval, Frames, EveryFrame };
  struct Entry {
    Kind kind;
    bool unscaled = false;
    double due = 0;
    double period = 0;
    int64_t dueFrame = 0;
    std::function<void()> callback;
    bool alive = true;
  };
  Subscription Add(std::shared_ptr<Entry> entry);
  std::vector<std::shared_ptr<Entry>> entries;
};

}  // namespace tw

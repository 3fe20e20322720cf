/*
 * Plays nested tweens and callbacks from one list sorted by start time. Adding items extends the
 * duration and is possible only while the sequence is open. Render splits a time step into loops,
 * Pass turns each loop's position into a target for the playhead, and Forward or Backward applies
 * the items between the old head and the new one. User callbacks can end the sequence, so `active`
 * is checked after each step that may run one.
 */
#include <algorithm>

#include "engine/core/log.h"
#include "engine/tween/tween_core.h"

namespace tw {

namespace {
constexpr double EPS = TweenCore::TIME_EPSILON;
}

void SequenceCore::Insert(Item item) {
  // The upper bound puts an item after those with the same start, so equal times play in the order
  // they were added.
  auto pos = std::upper_bound(items.begin(), items.end(), item.start,
                              [](double at, const Item& other) { return at < other.start; });
  items.insert(pos, std::move(item));
}

bool SequenceCore::AddTween(double at, const std::shared_ptr<TweenCore>& tween, bool join) {
  if (!Open()) {
    Log::Warning("tween: a sequence cannot change once it plays or sits in another sequence");
    return false;
  }
  if (!tween || tween.get() == this) {
    Log::Warning("tween: nothing to add to the sequence");
    return false;
  }
  if (!tween->active || tween->played || tween->nested) {
    Log::Warning(
        "tween: only a fresh tween can join a sequence (this one played, ended or is taken)");
    return false;
  }
  if (tween->Endless()) {
    Log::Warning("tween: endless loops cannot play inside a sequence; it plays once");
    // Must come before FullDuration is read below, as that length is stored in the item and sets
    // the timeline's end.
    tween->loops = 1;
  }
  at = std::max(0.0, at);
  tween->nested = true;
  Item item;
  item.start = at;
  // Copied once; TweenHandle refuses SetDelay and SetLoops on a nested tween, which keeps this
  // length valid.
  item.full = tween->FullDuration();
  item.tween = tween;
  // An insert inside the timeline may leave its length alone: at 1 with length 1 in a duration of
  // 3 stays 3, while at 2 with length 4 makes 6.
  duration = std::max(duration, at + item.full);
  if (!join) lastInsert = at;
  Insert(std::move(item));
  return true;
}

void SequenceCore::AddCallback(double at, TweenCallback callback) {
  if (!Open()) {
    Log::Warning("tween: a sequence cannot change once it plays or sits in another sequence");
    return;
  }
  if (!callback) return;
  at = std::max(0.0, at);
  Item item;
  item.start = at;
  item.callback = std::move(callback);
  duration = std::max(duration, at);
  lastInsert = at;
  Insert(std::move(item));
}

void SequenceCore::AddInterval(double seconds) {
  if (!Open()) {
    Log::Warning("tween: a sequence cannot change once it plays or sits in another sequence");
    return;
  }
  // The gap's beginning becomes the join point: with a duration of 2 and an interval of 1, a
  // following Join starts at 2 but an Append at 3.
  lastInsert = duration;
  duration += std::max(0.0, seconds);
}

void SequenceCore::Render(int64_t loop, double pos, bool completionCallbacks) {
  if (currentLoop < 0) {
    currentLoop = 0;
    currentPos = 0;
    // A head before time 0 lets Forward treat callbacks placed at 0 as crossed.
    head = -1;
  }
  if (loop < currentLoop || (loop == currentLoop && pos < currentPos - EPS)) {
    // Going back in time (the sequence sits in another one that restarts): back to the start.
    Rewind();
    currentLoop = 0;
    currentPos = 0;
    head = -1;
    // Stops at the rewound state; going on to Pass would fire the callbacks at 0 already.
    if (loop == 0 && pos <= 0) return;
  }
  // Plays out each loop the step skipped over. With a duration of 2, going from loop 0 at 1.5 to
  // loop 2 at 0.5 finishes loops 0 and 1 before the last Pass.
  while (currentLoop < loop) {
    Pass(currentLoop, duration, completionCallbacks);
    if (!active) return;
    // Incremental makes no sense for a timeline; it restarts like Restart.
    if (loopType != LoopType::Yoyo) {
      Rewind();
      head = -1;
    }
    ++currentLoop;
    currentPos = 0;
  }
  Pass(loop, pos, completionCallbacks);
}

void SequenceCore::Pass(int64_t loop, double pos, bool completionCallbacks) {
  double p = pos;
  if (ease != Ease::Linear && duration > 0) {
    // Clamped because an overshooting ease would push the head past the end of the timeline.
    p = std::clamp(duration * EaseValue(ease, pos / duration, overshoot), 0.0, duration);
  }
  const bool backward = loopType == LoopType::Yoyo && loop % 2 == 1;
  // Odd yoyo loops run from the end: with a duration of 4, position 1 puts the head at 3.
  const double target = backward ? duration - p : p;
  const double from = head;
  head = target;
  currentPos = pos;
  if (target >= from) {
    Forward(from, target, completionCallbacks);
  } else {
    Backward(from, target);
  }
}

void SequenceCore::Forward(double from, double to, bool completionCallbacks) {
  for (size_t i = 0; i < items.size(); ++i) {
    Item& it = items[i];
    if (it.start > to + EPS) break;
    if (it.callback) {
      // The old head is excluded and the new one included, so a callback fires once per crossing,
      // and one at a yoyo turning point does not fire again on the way back.
      if (it.start > from + EPS) {
        it.callback();
        if (!active) return;
      }
      continue;
    }
    double local = std::clamp(to - it.start, 0.0, it.full);
    // Snapping to the exact end lets the plain comparisons below recognise a finished tween
    // despite rounding.
    if (local > it.full - EPS) local = it.full;
    if (local == it.last) continue;
    const bool reachedEnd = it.last < it.full && local >= it.full;
    it.last = local;
    it.tween->Goto(local, completionCallbacks);
    if (!active) return;
    if (reachedEnd && completionCallbacks && it.tween->onComplete) {
      Invoke(it.tween->onComplete);
      if (!active) return;
    }
  }
}

void SequenceCore::Backward(double from, double to) {
  for (size_t i = items.size(); i-- > 0;) {
    Item& it = items[i];
    if (it.callback) {
      if (it.start >= to - EPS && it.start < from - EPS) {
        it.callback();
        if (!active) return;
      }
      continue;
    }
    // A negative `last` means the head never reached this tween, so there is nothing to undo.
    if (it.last < 0) continue;
    double local = std::clamp(to - it.start, 0.0, it.full);
    if (local < EPS) local = 0;
    if (local == it.last) continue;
    it.last = local;
    it.tween->Goto(local, false);
    if (!active) return;
  }
}

void SequenceCore::Rewind() {
  // Latest first, so where tweens share a target the earliest start value is left.
  for (size_t i = items.size(); i-- > 0;) {
    Item& it = items[i];
    if (!it.tween || it.last <= 0) continue;
    it.last = 0;
    it.tween->Goto(0, false);
  }
}

void SequenceCore::OnEnded(bool completed) {
  for (Item& it : items) {
    // Nested tweens refuse Kill and Complete through their handles; they end here with the
    // sequence's own outcome.
    if (it.tween) it.tween->End(completed, false);
  }
}

}  // namespace tw

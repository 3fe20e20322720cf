#pragma once

#include <functional>
#include <memory>

#include "engine/tween/tween.h"

namespace tw {

class SequenceCore;

// A timeline of tweens and callbacks, itself a tween (Handle()). Tweens added to it are
// owned and played by it, no longer on their own. It can be built until it first plays.
class Sequence {
 public:
  // An empty sequence playing from the next tween update.
  static Sequence Create();
  // No sequence; adding to it does nothing.
  Sequence() = default;

  // At the current end of the timeline.
  Sequence& Append(TweenHandle t);
  // Together with the last thing appended or inserted.
  Sequence& Join(TweenHandle t);
  Sequence& Insert(double atSeconds, TweenHandle t);
  Sequence& AppendInterval(double seconds);
  Sequence& AppendCallback(TweenCallback cb);
  Sequence& InsertCallback(double atSeconds, TweenCallback cb);
  // SetLink, OnComplete, SetLoops, Kill, ... on the whole sequence.
  TweenHandle Handle() const;

 private:
  explicit Sequence(std::shared_ptr<SequenceCore> core) : core(std::move(core)) {}
  std::shared_ptr<SequenceCore> core;
};

}  // namespace tw

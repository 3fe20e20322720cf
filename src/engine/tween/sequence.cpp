/*
 * Builds a timeline by forwarding chained calls to a shared SequenceCore, which Create also hands
 * to the tween manager.
 */
#include "engine/tween/sequence.h"

#include "engine/core/block_pool.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_manager.h"

namespace tw {

Sequence Sequence::Create() {
  auto core = MakePooled<SequenceCore>();
  Engine::I().GetTweens().Add(core);
  return Sequence(std::move(core));
}

Sequence& Sequence::Append(TweenHandle t) {
  // The current duration is the insertion point: after a 2 second tween on an empty sequence, the
  // next one starts at 2.
  if (core) core->AddTween(core->duration, t.Core(), false);
  return *this;
}

Sequence& Sequence::Join(TweenHandle t) {
  // Passing true leaves the last insert time alone, so several joins in a row share one start.
  if (core) core->AddTween(core->LastInsertTime(), t.Core(), true);
  return *this;
}

Sequence& Sequence::Insert(double atSeconds, TweenHandle t) {
  if (core) core->AddTween(atSeconds, t.Core(), false);
  return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
  if (core) core->AddInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback cb) {
  if (core) core->AddCallback(core->duration, std::move(cb));
  return *this;
}

Sequence& Sequence::InsertCallback(double atSeconds, TweenCallback cb) {
  if (core) core->AddCallback(atSeconds, std::move(cb));
  return *this;
}

TweenHandle Sequence::Handle() const {
  return TweenHandle(core);
}

}  // namespace tw

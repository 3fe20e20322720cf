/*
 * Implements the handle through which callers configure, stop and query a shared TweenCore.
 * Setters write straight into the core and return the handle for chaining; on an empty handle they
 * do nothing. Once a tween sits in a sequence, changes to its delay or loops and requests to end
 * it are refused with a warning, while ease, link and completion callback can still be set.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween_core.h"

namespace tw {

namespace {
// Returns false for a null core too, so callers test for that themselves.
bool RefuseNested(const std::shared_ptr<TweenCore>& core, const char* what) {
  if (!core || !core->nested) return false;
  Log::Warning(std::string("tween: ") + what +
               " of a tween inside a sequence is ignored; the sequence controls it");
  return true;
}
}  // namespace

TweenHandle& TweenHandle::SetEase(Ease e, float overshoot) {
  if (core) {
    core->ease = e;
    core->overshoot = overshoot;
  }
  return *this;
}

TweenHandle& TweenHandle::SetDelay(double seconds) {
  if (core && !RefuseNested(core, "SetDelay")) core->delay = std::max(0.0, seconds);
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (core && !RefuseNested(core, "SetLoops")) {
    // Any negative count is stored as -1 and 0 becomes 1, so -5 is endless and 0 plays once.
    core->loops = loops < 0 ? -1 : std::max(loops, 1);
    core->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
  if (core) core->relative = relative;
  return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  if (core) core->unscaled = unscaled;
  return *this;
}

TweenHandle& TweenHandle::SetLink(SceneObject& object) {
  if (core) {
    core->hasLink = true;
    core->link = object.Life();
  }
  return *this;
}

TweenHandle& TweenHandle::SetLink(Component& component) {
  return SetLink(component.Object());
}

TweenHandle& TweenHandle::OnComplete(TweenCallback callback) {
  // Holds one callback; setting another replaces it.
  if (core) core->onComplete = std::move(callback);
  return *this;
}

void TweenHandle::Kill(bool complete) {
  std::shared_ptr<TweenCore> keep = core;  // a callback may reset this handle
  if (!keep || RefuseNested(keep, "Kill")) return;
  // An endless tween has no end to jump to, so it is killed without completing even when
  // `complete` is true.
  if (complete && !keep->Endless()) {
    keep->Finish(true);
  } else {
    keep->KillNow();
  }
}

void TweenHandle::Complete() {
  std::shared_ptr<TweenCore> keep = core;
  if (!keep || RefuseNested(keep, "Complete")) return;
  keep->Finish(true);
}

bool TweenHandle::IsActive() const {
  return core && core->active;
}

bool TweenHandle::IsComplete() const {
  return core && core->complete;
}

double TweenHandle::Duration() const {
  // For a sequence still being built, this is its length so far.
  return core ? core->duration : 0.0;
}

WaitSignal TweenHandle::WaitForCompletion() const {
  return WaitSignal{core};
}

}  // namespace tw

/*
 * Holds the playing tweens in one list and walks it to advance, finish or kill them. Each walk
 * raises busy, takes the list's size up front and ends in Compact, which does the removing.
 * Callbacks run during a walk can therefore add tweens or start another walk without shifting the
 * entries still to be visited. Tweens taken in by a sequence are skipped, since the sequence plays
 * them.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/tween/tween_core.h"

namespace tw {

TweenManager::TweenManager() {
  tweens.reserve(64);
}

TweenManager::~TweenManager() = default;

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
  if (!tween) return;
  // Serials start at 0: after 5 additions AddedCount() is 5 and the next tween gets serial 5, so a
  // mark of 5 covers it.
  tween->serial = added++;
  tweens.push_back(std::move(tween));
}

void TweenManager::Update(double scaledDt, double unscaledDt) {
  ++busy;
  // Indexing (not iterators): callbacks may add tweens. Those wait for the next update.
  const size_t count = tweens.size();
  for (size_t i = 0; i < count; ++i) {
    // The plain pointer stays good even when an Add moves the vector's storage: the tween itself
    // does not move, and its entry is not erased while busy is above 0.
    TweenCore* t = tweens[i].get();
    if (!t->active || t->nested) continue;
    if (!t->TargetsAlive()) {
      t->KillNow();
      continue;
    }
    t->played = true;
    t->Advance(t->unscaled ? unscaledDt : scaledDt);
  }
  --busy;
  Compact();
}

void TweenManager::KillAll(bool complete) {
  ++busy;
  const size_t count = tweens.size();
  for (size_t i = 0; i < count; ++i) {
    TweenCore* t = tweens[i].get();
    if (!t->active || t->nested) continue;
    // A finish asked for from the tween's own callback lands when its step is through.
    if (complete && !t->Endless()) {
      t->Finish(false);
    } else {
      t->KillNow();
    }
  }
  --busy;
  Compact();
}

void TweenManager::CompleteAll() {
  ++busy;
  const size_t count = tweens.size();
  for (size_t i = 0; i < count; ++i) {
    TweenCore* t = tweens[i].get();
    if (t->active && !t->nested && !t->Endless()) t->Finish(false);
  }
  --busy;
  Compact();
}

int TweenManager::CompleteAddedSince(uint64_t mark) {
  int ended = 0;
  ++busy;
  const size_t count = tweens.size();
  for (size_t i = 0; i < count; ++i) {
    TweenCore* t = tweens[i].get();
    if (!t->active || t->nested || t->Endless() || t->serial < mark) continue;
    t->Finish(true);
    // A tween in the middle of its own step puts its finish off and is still active here, so it is
    // not counted.
    ended += t->active ? 0 : 1;
  }
  --busy;
  Compact();
  return ended;
}

void TweenManager::KillDeadLinks() {
  ++busy;
  const size_t count = tweens.size();
  for (size_t i = 0; i < count; ++i) {
    TweenCore* t = tweens[i].get();
    if (t->active && !t->nested && !t->TargetsAlive()) t->KillNow();
  }
  --busy;
  Compact();
}

int TweenManager::KillTweensOf(const SceneObject& object) {
  const LifeToken* token = object.Life().get();
  int killed = 0;
  ++busy;
  const size_t count = tweens.size();
  for (size_t i = 0; i < count; ++i) {
    TweenCore* t = tweens[i].get();
    if (!t->active || t->nested) continue;
    const bool drives = t->hasTarget && t->target.lock().get() == token;
    const bool linked = t->hasLink && t->link.lock().get() == token;
    if (!drives && !linked) {
      killed += t->DropPartsOf(token);
      continue;
    }
    t->KillNow();
    ++killed;
  }
  --busy;
  Compact();
  return killed;
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(std::count_if(tweens.begin(), tweens.end(),
                                        [](const auto& t) { return t->active && !t->nested; }));
}

void TweenManager::Compact() {
  // A walk started from a callback arrives here with busy still above 0 and leaves the erasing to
  // the outermost one.
  if (busy > 0) return;
  std::erase_if(tweens,
                [](const std::shared_ptr<TweenCore>& t) { return !t->active || t->nested; });
}

}  // namespace tw

#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace tw {

// The pooled objects of one kind, in the order they were made. Between two rewinds each is
// handed out at most once, in that order, so taking one never looks again at those already
// in use: a stage of n objects is built in time linear in n.
//
// An object made as one that may stay is not switched off between two builds: the rewind
// keeps it active, the next build takes it as it is, and ReleaseKept switches off what no
// build took again. Switching a whole stage of blocks off and on again is most of a retry.
template <class T>
class StageUnitPool {
 public:
  // The next object that is alive and inactive, or kept by the last rewind, made active;
  // null when none is left.
  T* TakeFree() {
    while (next < entries.size()) {
      const size_t i = next++;
      T* candidate = entries[i].Get();
      if (!candidate) continue;
      SceneObject& object = ObjectOf(*candidate);
      const bool wasKept = slots[i].kept;
      slots[i].kept = false;
      if (wasKept || !object.ActiveSelf()) {
        // Something may have switched a kept object off since: it comes back on all the same.
        object.SetActive(true);
        slots[i].handedOut = true;
        return candidate;
      }
    }
    return nullptr;
  }
  // A newly made object, already in use. `mayStay`: the object may be kept active between
  // two builds (see above).
  void Add(T* made, bool mayStay = false) {
    entries.emplace_back(made);
    slots.push_back({.mayStay = mayStay, .handedOut = true, .kept = false});
    next = entries.size();
  }
  // Every object may be handed out again, from the first; destroyed ones are dropped. Those
  // handed out since the last rewind that may stay are kept active; the caller switches the
  // others off.
  void Rewind() {
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (!entries[i]) continue;
      Slot slot = slots[i];
      slot.kept = slot.mayStay && slot.handedOut;
      slot.handedOut = false;
      if (kept != i) entries[kept] = std::move(entries[i]);
      slots[kept] = slot;
      ++kept;
    }
    entries.resize(kept);
    slots.resize(kept);
    next = 0;
  }
  // Switches off the objects the last rewind kept that no build has taken since.
  void ReleaseKept() {
    for (size_t i = 0; i < entries.size(); ++i) {
      if (!slots[i].kept) continue;
      slots[i].kept = false;
      if (T* unit = entries[i].Get()) ObjectOf(*unit).SetActive(false);
    }
  }

  const std::vector<Ref<T>>& Entries() const { return entries; }
  int LiveCount() const {
    int n = 0;
    for (const Ref<T>& entry : entries) n += entry ? 1 : 0;
    return n;
  }
  // Handed out since the last rewind and allowed to stay.
  int StayingCount() const {
    int n = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
      n += slots[i].mayStay && slots[i].handedOut && entries[i] ? 1 : 0;
    }
    return n;
  }

 private:
  struct Slot {
    bool mayStay = false;
    bool handedOut = false;  // since the last rewind
    bool kept = false;       // kept active by the last rewind, not taken again yet
  };

  static SceneObject& ObjectOf(T& unit) {
    if constexpr (std::is_same_v<T, SceneObject>) {
      return unit;
    } else {
      return unit.Object();
    }
  }

  std::vector<Ref<T>> entries;
  std::vector<Slot> slots;  // one per entry
  size_t next = 0;          // entries before it were looked at since the last rewind
};

}  // namespace tw

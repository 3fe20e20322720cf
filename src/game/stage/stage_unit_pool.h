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
template <class T>
class StageUnitPool {
 public:
  // The next object that is alive and inactive, made active; null when none is left.
  T* TakeFree() {
    while (next < entries.size()) {
      T* candidate = entries[next++].Get();
      if (candidate && !ObjectOf(*candidate).ActiveSelf()) {
        ObjectOf(*candidate).SetActive(true);
        return candidate;
      }
    }
    return nullptr;
  }
  // A newly made object, already in use.
  void Add(T* made) {
    entries.emplace_back(made);
    next = entries.size();
  }
  // Every object may be handed out again, from the first; destroyed ones are dropped.
  void Rewind() {
    std::erase_if(entries, [](const Ref<T>& entry) { return !entry; });
    next = 0;
  }

  const std::vector<Ref<T>>& Entries() const { return entries; }
  int LiveCount() const {
    int n = 0;
    for (const Ref<T>& entry : entries) n += entry ? 1 : 0;
    return n;
  }

 private:
  static SceneObject& ObjectOf(T& unit) {
    if constexpr (std::is_same_v<T, SceneObject>) {
      return unit;
    } else {
      return unit.Object();
    }
  }

  std::vector<Ref<T>> entries;
  size_t next = 0;  // entries before it were looked at since the last rewind
};

}  // namespace tw

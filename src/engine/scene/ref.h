#pragma once

#include "engine/scene/life_token.h"

namespace tw {

// Weak reference to a scene object or component: answers nullptr once its target is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) {
      ptr = target;
      token = target->Life();
    }
  }
  template <class U>
  Ref(const Ref<U>& other) : ptr(other.Get()) {
    if (ptr) token = ptr->Life();
  }

  T* Get() const { return IsAlive(token) ? ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() {
    ptr = nullptr;
    token.reset();
  }

 private:
  T* ptr = nullptr;
  WeakLifeToken token;
};

}  // namespace tw

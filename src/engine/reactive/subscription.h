#pragma once

#include <utility>

#include "engine/core/inplace_action.h"

namespace tw {

class SceneObject;
class Component;

// Owning handle of a subscription: disposed when destroyed, or bound to an object's lifetime.
// The dispose action lives in the handle: subscribing allocates nothing for it.
class [[nodiscard]] Subscription {
 public:
  using DisposeAction = InplaceAction<48>;

  Subscription() = default;
  explicit Subscription(DisposeAction dispose) : dispose(std::move(dispose)) {}
  Subscription(Subscription&& other) noexcept : dispose(std::exchange(other.dispose, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Dispose();
      dispose = std::exchange(other.dispose, nullptr);
    }
    return *this;
  }
  ~Subscription() { Dispose(); }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  void Dispose() {
    if (auto d = std::exchange(dispose, nullptr)) d();
  }
  bool Active() const { return static_cast<bool>(dispose); }
  // Ends when the object (or the component's object) is removed.
  void AddTo(SceneObject& object);
  void AddTo(Component& component);
  // Keeps the subscription for the whole process.
  void Forget() { dispose = nullptr; }

 private:
  DisposeAction dispose;
};

}  // namespace tw

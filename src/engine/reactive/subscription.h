#pragma once

#include <functional>
#include <utility>

namespace tw {

class SceneObject;
class Component;

// Owning handle of a subscription: disposed when destroyed, or bound to an object's lifetime.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> dispose) : dispose(std::move(dispose)) {}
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
  std::function<void()> dispose;
};

}  // namespace tw

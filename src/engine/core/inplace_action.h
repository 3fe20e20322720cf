#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace tw {

// A move-only `void()` callable kept inside the object itself, never on the heap: a
// callable larger than `Capacity` bytes does not compile. For callbacks made in every turn
// (std::function boxes any capture that is larger than two pointers or not trivially
// copyable).
template <std::size_t Capacity>
class InplaceAction {
 public:
  InplaceAction() = default;
  InplaceAction(std::nullptr_t) {}
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceAction> &&
                                              !std::is_same_v<std::decay_t<F>, std::nullptr_t>>>
  InplaceAction(F&& f) {  // NOLINT: converts from any callable, as std::function does
    using Fn = std::decay_t<F>;
    static_assert(sizeof(Fn) <= Capacity, "the callable's captures do not fit");
    static_assert(alignof(Fn) <= alignof(std::max_align_t));
    new (storage) Fn(std::forward<F>(f));
    ops = &OpsFor<Fn>;
  }
  InplaceAction(InplaceAction&& other) noexcept { MoveFrom(other); }
  InplaceAction& operator=(InplaceAction&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  InplaceAction(const InplaceAction&) = delete;
  InplaceAction& operator=(const InplaceAction&) = delete;
  ~InplaceAction() { Reset(); }

  explicit operator bool() const { return ops != nullptr; }
  void operator()() const { ops->call(const_cast<unsigned char*>(storage)); }

 private:
  struct Ops {
    void (*call)(void*);
    void (*move)(void* from, void* to);
    void (*destroy)(void*);
  };
  template <class Fn>
  static constexpr Ops OpsFor{[](void* p) { (*static_cast<Fn*>(p))(); },
                              [](void* from, void* to) {
                                new (to) Fn(std::move(*static_cast<Fn*>(from)));
                                static_cast<Fn*>(from)->~Fn();
                              },
                              [](void* p) { static_cast<Fn*>(p)->~Fn(); }};

  void Reset() {
    if (ops) ops->destroy(storage);
    ops = nullptr;
  }
  void MoveFrom(InplaceAction& other) {
    if (!other.ops) return;
    other.ops->move(other.storage, storage);
    ops = std::exchange(other.ops, nullptr);
  }

  alignas(std::max_align_t) unsigned char storage[Capacity];
  const Ops* ops = nullptr;
};

}  // namespace tw

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/reactive/subscription.h"

namespace tw {

// Payload of a bare signal.
struct Unit {
  bool operator==(const Unit&) const = default;
};

// A read-only stream: subscribe, filter, take.
template <class T>
class Observable {
 public:
  using Handler = std::function<void(const T&)>;
  using SubscribeFn = std::function<Subscription(Handler)>;

  Observable() = default;
  explicit Observable(SubscribeFn fn) : subscribeFn(std::move(fn)) {}

  Subscription Subscribe(Handler handler) const {
    return subscribeFn ? subscribeFn(std::move(handler)) : Subscription();
  }
  Subscription Subscribe(std::function<void()> handler) const {
    return Subscribe(Handler([h = std::move(handler)](const T&) { h(); }));
  }

  Observable Where(std::function<bool(const T&)> predicate) const {
    auto source = subscribeFn;
    return Observable([source, predicate](Handler handler) {
      return source([predicate, handler](const T& v) {
        if (predicate(v)) handler(v);
      });
    });
  }

  // Delivers the first `count` values only.
  Observable Take(int count) const {
    auto source = subscribeFn;
    return Observable([source, count](Handler handler) {
      auto remaining = std::make_shared<int>(count);
      auto inner = std::make_shared<Subscription>();
      *inner = source([remaining, handler, inner](const T& v) {
        if (*remaining <= 0) return;
        --*remaining;
        auto keep = inner;  // handler may end this subscription
        handler(v);
        if (*remaining <= 0) keep->Dispose();
      });
      if (*remaining <= 0) inner->Dispose();
      return Subscription([inner] { inner->Dispose(); });
    });
  }

 private:
  SubscribeFn subscribeFn;
};

// Synchronous publish/subscribe. Delivery follows subscription order; publishing from a
// handler completes before the outer delivery goes on; unsubscribing during delivery is safe.
template <class T>
class Subject {
 public:
  using Handler = std::function<void(const T&)>;

  Subject() : state(std::make_shared<State>()) {}
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  Subscription Subscribe(Handler handler) {
    auto slot = MakePooled<Slot>(Slot{std::move(handler), true});
    state->slots.push_back(slot);
    std::weak_ptr<State> weakState = state;
    std::weak_ptr<Slot> weakSlot = slot;
    return Subscription([weakState, weakSlot] {
      auto s = weakSlot.lock();
      if (!s) return;
      s->alive = false;
      if (auto st = weakState.lock()) {
        // While a delivery walks the list, the slot only goes quiet; it leaves afterwards.
        if (st->delivering > 0) {
          st->hasDead = true;
        } else {
          std::erase_if(st->slots, [&](const std::shared_ptr<Slot>& x) { return x == s; });
        }
      }
    });
  }
  Subscription Subscribe(std::function<void()> handler) {
    return Subscribe(Handler([h = std::move(handler)](const T&) { h(); }));
  }

  void OnNext(const T& value) {
    // Handlers added now wait for the next value; removed ones are skipped. No copy of the
    // list, so publishing every frame allocates nothing.
    std::shared_ptr<State> st = state;  // the subject may go away inside a handler
    const size_t count = st->slots.size();
    ++st->delivering;
    for (size_t i = 0; i < count && i < st->slots.size(); ++i) {
      std::shared_ptr<Slot> slot = st->slots[i];
      if (slot->alive) slot->handler(value);
    }
    if (--st->delivering == 0 && st->hasDead) {
      st->hasDead = false;
      std::erase_if(st->slots, [](const std::shared_ptr<Slot>& x) { return !x->alive; });
    }
  }
  void OnNext() requires std::is_same_v<T, Unit> { OnNext(Unit{}); }

  Observable<T> AsObservable() {
    std::weak_ptr<State> weakState = state;
    Subject* self = this;
    return Observable<T>([weakState, self](Handler h) {
      if (weakState.expired()) return Subscription();
      return self->Subscribe(std::move(h));
    });
  }
  int SubscriberCount() const {
    int n = 0;
    for (auto& slot : state->slots) n += slot->alive ? 1 : 0;
    return n;
  }

 private:
  struct Slot {
    Handler handler;
    bool alive;
  };
  struct State {
    std::vector<std::shared_ptr<Slot>> slots;
    int delivering = 0;  // nested deliveries in progress
    bool hasDead = false;
  };
  std::shared_ptr<State> state;
};

// A value that tells its subscribers when it changes; a new subscriber gets the current
// value at once. With NotifyEvery, every Set notifies, equal or not.
template <class T>
class ObservableProperty {
 public:
  enum class Notify { OnChange, Every };

  explicit ObservableProperty(T initial = T{}, Notify mode = Notify::OnChange)
      : value(std::move(initial)), mode(mode) {}

  const T& Value() const { return value; }
  void Set(const T& v) {
    if (mode == Notify::OnChange && v == value) return;
    value = v;
    subject.OnNext(value);
  }
  Subscription Subscribe(std::function<void(const T&)> handler) {
    handler(value);
    return subject.Subscribe(std::move(handler));
  }
  // Changes only, without the current value.
  Subscription SubscribeChanges(std::function<void(const T&)> handler) {
    return subject.Subscribe(std::move(handler));
  }

 private:
  T value;
  Notify mode;
  Subject<T> subject;
};

// A view of an observable property that can read and subscribe but not set it.
template <class T>
class ReadOnlyProperty {
 public:
  explicit ReadOnlyProperty(ObservableProperty<T>& property) : property(&property) {}

  const T& Value() const { return property->Value(); }
  Subscription Subscribe(std::function<void(const T&)> handler) const {
    return property->Subscribe(std::move(handler));
  }
  Subscription SubscribeChanges(std::function<void(const T&)> handler) const {
    return property->SubscribeChanges(std::move(handler));
  }

 private:
  ObservableProperty<T>* property;
};

}  // namespace tw

#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <initializer_list>

namespace tw {

// A list with a fixed capacity kept inline: the rules return short position lists on
// every query without touching the heap. Values are copied out, so each call hands the
// caller a fresh list it may change.
template <class T, std::size_t N>
class SmallList {
 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  SmallList() = default;
  SmallList(std::initializer_list<T> values) {
    for (const T& v : values) push_back(v);
  }

  static constexpr std::size_t capacity() { return N; }
  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  bool full() const { return count == N; }

  void push_back(const T& value) {
    // Capacities are chosen so the rules never exceed them.
    assert(count < N);
    if (count < N) items[count++] = value;
  }
  void clear() { count = 0; }

  T& operator[](std::size_t i) { return items[i]; }
  const T& operator[](std::size_t i) const { return items[i]; }
  T& front() { return items[0]; }
  const T& front() const { return items[0]; }
  T& back() { return items[count - 1]; }
  const T& back() const { return items[count - 1]; }

  T* begin() { return items.data(); }
  T* end() { return items.data() + count; }
  const T* begin() const { return items.data(); }
  const T* end() const { return items.data() + count; }

  bool operator==(const SmallList& other) const {
    if (count != other.count) return false;
    for (std::size_t i = 0; i < count; ++i) {
      if (!(items[i] == other.items[i])) return false;
    }
    return true;
  }

 private:
  std::array<T, N> items{};
  std::size_t count = 0;
};

}  // namespace tw

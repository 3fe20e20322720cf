#pragma once

#include <iterator>
#include <utility>

namespace tw {

// A stable insertion sort that needs no buffer (std::stable_sort takes one from the heap),
// for the short lists sorted every frame; quadratic, so for a few dozen items at most.
template <class It, class Less>
void StableSortInPlace(It first, It last, Less less) {
  if (first == last) return;
  for (It i = std::next(first); i != last; ++i) {
    auto value = std::move(*i);
    It j = i;
    for (; j != first && less(value, *std::prev(j)); --j) *j = std::move(*std::prev(j));
    *j = std::move(value);
  }
}

}  // namespace tw

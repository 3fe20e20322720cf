#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/scene/component.h"

namespace tw {

// The live components of one object that are a T, walked in place: nothing is copied, so
// a lookup every frame allocates nothing. Components added after the view was made are not
// visited (the walk stops at the count it started with); a component destroyed meanwhile is
// skipped when reached.
template <class T>
class ComponentsView {
 public:
  using List = std::vector<std::unique_ptr<Component>>;

  class Iterator {
   public:
    using iterator_concept = std::bidirectional_iterator_tag;
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T*;

    Iterator() = default;
    Iterator(const List* list, size_t index, size_t count)
        : list(list), index(index), count(count) {
      SkipForward();
    }

    T* operator*() const { return current; }
    Iterator& operator++() {
      ++index;
      SkipForward();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    Iterator& operator--() {
      current = nullptr;
      while (index > 0 && !current) current = Match(--index);
      return *this;
    }
    Iterator operator--(int) {
      Iterator before = *this;
      --*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return index == other.index; }

   private:
    T* Match(size_t i) const {
      if (i >= list->size()) return nullptr;
      Component* c = (*list)[i].get();
      auto* t = dynamic_cast<T*>(c);
      return t && !c->destroyed ? t : nullptr;
    }
    void SkipForward() {
      current = nullptr;
      while (index < count && !(current = Match(index))) ++index;
    }

    const List* list = nullptr;
    size_t index = 0;
    size_t count = 0;
    T* current = nullptr;
  };

  explicit ComponentsView(const List& list) : list(&list), count(list.size()) {}

  Iterator begin() const { return Iterator(list, 0, count); }
  Iterator end() const { return Iterator(list, count, count); }
  std::reverse_iterator<Iterator> rbegin() const { return std::reverse_iterator(end()); }
  std::reverse_iterator<Iterator> rend() const { return std::reverse_iterator(begin()); }
  bool empty() const { return begin() == end(); }

 private:
  const List* list;
  size_t count;
};

}  // namespace tw

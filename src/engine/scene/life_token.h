#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace tw {

// Shared by an object and everything bound to its lifetime (refs, tweens, subscriptions).
// `alive` turns false when the object is really removed, at the end of the frame.
struct LifeToken {
  bool alive = true;
};

using LifeTokenPtr = std::shared_ptr<LifeToken>;
using WeakLifeToken = std::weak_ptr<LifeToken>;

inline bool IsAlive(const WeakLifeToken& token) {
  auto t = token.lock();
  return t && t->alive;
}

}  // namespace tw

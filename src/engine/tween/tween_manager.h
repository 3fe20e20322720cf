#pragma once

namespace tw {

// Placeholder until the tween engine lands.
class TweenManager {
 public:
  void Update(double, double) {}
  void KillAll(bool) {}
};

}  // namespace tw

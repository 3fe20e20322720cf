#pragma once

namespace tw {

// The alpha every dimming backdrop fades to (title menu, settings panel, tutorial card), so
// they all darken the screen alike.
class AlphaModel {
 public:
  AlphaModel() = delete;
  static constexpr float Alpha = 0.8f;
};

}  // namespace tw

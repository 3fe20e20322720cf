#pragma once

#include <functional>

#include "engine/scene/component.h"

namespace tw {

// Marks a screen that covers the one under it (a panel, a menu, a card). While one is
// enabled, the keys of the screen beneath (moves, undo, retry, playback) are not read; the
// one enabled last takes the cancel key (Escape, a gamepad's B) for itself. Where the arrow
// keys do not move the keyboard focus (a stage), they do while a layer is open.
class ModalLayer : public Component {
 public:
  // `onCancel` runs for a cancel while this layer is on top; none ignores it.
  explicit ModalLayer(std::function<void()> onCancel = {});

  static bool AnyOpen();
  // Cancels the top layer; false when none is open. A layer enabled in this very frame does
  // not take it: the key that opened it must not close it again.
  static bool CancelTop();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::function<void()> onCancel;
  long long enabledFrame = -1;
};

}  // namespace tw

/*
 * Keeps a same-frame tap readable by storing the frame that first reads it.
 */
#include "game/input/press_state.h"

namespace tw {

void PressState::Press(int64_t frame) {
  held = true;
  pressFrame = frame;
}

void PressState::Release(int64_t frame) {
  if (held && frame == pressFrame) {
    tapFrame = frame;
    tapReadFrame = NONE;
  }
  held = false;
}

void PressState::Cancel() {
  held = false;
  tapFrame = NONE;
}

bool PressState::IsPressing(int64_t frame) const {
  if (held) return true;
  if (tapFrame == NONE || frame > tapFrame + 1) return false;
  // A tap in frame 10 first read in 11 is held throughout 11, not in 12.
  if (tapReadFrame == NONE) tapReadFrame = frame;
  return frame == tapReadFrame;
}

}  // namespace tw

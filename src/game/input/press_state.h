#pragma once

#include <cstdint>

namespace tw {

// The held state of an on-screen button as a once-a-frame poll sees it. A press released in
// the frame it began (a quick click or tap) still reads as held, for exactly one frame of
// reads: the frame it happened in if the poll comes after the pointer events, else the
// next. So it counts once, never twice, and never later than the frame after it.
class PressState {
 public:
  void Press(int64_t frame);
  void Release(int64_t frame);
  // Lets go without a pending tap (the button stopped taking presses).
  void Cancel();
  bool IsPressing(int64_t frame) const;

 private:
  bool held = false;
  int64_t pressFrame = -1;
  // A press released in its own frame, not yet read: the frame it happened in.
  int64_t tapFrame = NONE;
  mutable int64_t tapReadFrame = NONE;
  static constexpr int64_t NONE = INT64_MIN;
};

}  // namespace tw

/*
 * A press is stored and asked for by frame number. While held it reads as pressed, and after a tap
 * that starts and ends in one frame it still reads so for a single frame of reads, unless it is
 * cancelled.
 */
#include "game/input/press_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw {
namespace {

struct TapCase {
  const char* name;
  std::vector<int> readFrames;  // frames (the tap is in frame 10) at which the poll reads
  std::vector<bool> seen;       // what each read sees
};

TEST(PressStateTest, AQuickTapIsSeenByExactlyOneFrameOfReads) {
  const TapCase cases[] = {
      {.name = "read in the tap's frame, after the events",
       .readFrames = {10, 10, 11, 12},
       .seen = {true, true, false, false}},
      {.name = "read first in the next frame",
       .readFrames = {11, 11, 12},
       .seen = {true, true, false}},
      {.name = "not read in time", .readFrames = {12}, .seen = {false}},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    PressState press;
    press.Press(10);
    press.Release(10);
    std::vector<bool> seen;
    // The first read fixes the frame that sees the tap: after a read in 10, another in 10 is true
    // and 11 is false. A first read in 11 still succeeds, but 12 is too late.
    for (int frame : c.readFrames) seen.push_back(press.IsPressing(frame));
    EXPECT_EQ(seen, c.seen);
  }
}

TEST(PressStateTest, AHeldPressReadsUntilReleasedAndACancelDropsAPendingTap) {
  PressState press;
  press.Press(3);
  EXPECT_TRUE(press.IsPressing(3));
  EXPECT_TRUE(press.IsPressing(9));
  press.Release(9);
  EXPECT_FALSE(press.IsPressing(9));
  EXPECT_FALSE(press.IsPressing(10));
  press.Press(20);
  press.Release(20);
  press.Cancel();
  EXPECT_FALSE(press.IsPressing(20));
  EXPECT_FALSE(press.IsPressing(21));
}

}  // namespace
}  // namespace tw

/*
 * Checks how injected and pumped key and pointer events become per-frame state. Injected events
 * wait until the next frame picks them up; that frame then shows the held state and the down and
 * up edges, and the edges are gone one frame later. The pointer tests pass 0, 1 and 2 for down,
 * move and up, and a lifted pointer stays listed for the frame of its release.
 */
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

class InputTest : public test::EngineTest {
 protected:
  Input& input() { return engine().GetInput(); }
  // held / went down / went up of one key, as "HDU" with '-' for false.
  std::string KeyState(Key k) {
    return std::string(input().GetKey(k) ? "H" : "-") + (input().GetKeyDown(k) ? "D" : "-") +
           (input().GetKeyUp(k) ? "U" : "-");
  }
};

TEST_F(InputTest, InjectedPressAppliesAtTheNextFrameAndReportsEdgesOnce) {
  input().InjectKeyDown(Key::Left);
  EXPECT_EQ(KeyState(Key::Left), "---");  // not before the frame polls
  std::vector<std::string> states;
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    states.push_back(KeyState(Key::Left));
  }
  input().InjectKeyUp(Key::Left);
  for (int i = 0; i < 2; ++i) {
    Frames(1);
    states.push_back(KeyState(Key::Left));
  }
  EXPECT_EQ(states, (std::vector<std::string>{"HD-", "H--", "H--", "--U", "---"}));
  EXPECT_EQ(KeyState(Key::Right), "---");
}

TEST_F(InputTest, TapGoesDownAndUpInOneFrameAndCountsAsHeldForIt) {
  input().InjectKeyTap(Key::Z);
  Frames(1);
  EXPECT_EQ(KeyState(Key::Z), "HDU");
  Frames(1);
  EXPECT_EQ(KeyState(Key::Z), "---");
  // Two taps queued for one frame still count as one frame's edges.
  input().InjectKeyTap(Key::R);
  input().InjectKeyTap(Key::R);
  Frames(1);
  EXPECT_EQ(KeyState(Key::R), "HDU");
}

TEST_F(InputTest, EventPumpFeedsTheFrameAndRepeatsOfAHeldKeyAreNotNewPresses) {
  int frame = 0;
  engine().SetEventPump([&](Input& in) {
    ++frame;
    if (frame == 1 || frame == 2) in.PressKey(Key::Space);  // the second is a key repeat
    if (frame == 3) in.ReleaseKey(Key::Space);
    // The key is already up by now, so no second up edge may appear and the state stays "---".
    if (frame == 4) in.ReleaseKey(Key::Space);  // a stray release
  });
  std::vector<std::string> states;
  for (int i = 0; i < 4; ++i) {
    Frames(1);
    states.push_back(KeyState(Key::Space));
  }
  EXPECT_EQ(states, (std::vector<std::string>{"HD-", "H--", "--U", "---"}));
}

TEST_F(InputTest, ReleaseAllLetsGoOfHeldKeysAndPointers) {
  input().InjectKeyDown(Key::Up);
  input().InjectPointer(3, {1, 1}, 0);
  // Two frames, so that the down edges have passed and only the held state is left to release.
  Frames(2);
  input().ReleaseAll();
  EXPECT_FALSE(input().GetKey(Key::Up));
  // No frame has run since the call: ReleaseAll changes the state at once, unlike the injected
  // events.
  EXPECT_TRUE(input().GetKeyUp(Key::Up));
  ASSERT_EQ(input().Pointers().size(), 1u);
  EXPECT_FALSE(input().Pointers()[0].down);
  EXPECT_TRUE(input().Pointers()[0].wentUp);
  Frames(1);
  EXPECT_EQ(KeyState(Key::Up), "---");
  EXPECT_TRUE(input().Pointers().empty());
}

TEST_F(InputTest, PointerDownMoveUpAcrossFrames) {
  input().InjectPointer(7, {10, 20}, 0);
  Frames(1);
  ASSERT_EQ(input().Pointers().size(), 1u);
  // A copy, since the list changes from frame to frame; it is taken anew after a frame has run.
  PointerState p = input().Pointers()[0];
  EXPECT_EQ(p.id, 7);
  EXPECT_TRUE(p.down && p.wentDown && !p.wentUp);
  input().InjectPointer(7, {30, 40}, 1);
  Frames(1);
  p = input().Pointers()[0];
  EXPECT_TRUE(p.down && !p.wentDown && !p.wentUp);
  EXPECT_EQ(p.position, glm::vec2(30, 40));
  input().InjectPointer(7, {35, 45}, 2);
  Frames(1);
  ASSERT_EQ(input().Pointers().size(), 1u);
  p = input().Pointers()[0];
  EXPECT_TRUE(!p.down && p.wentUp);
  EXPECT_EQ(p.position, glm::vec2(35, 45));
  Frames(1);
  EXPECT_TRUE(input().Pointers().empty());  // a lifted touch leaves after its last frame
}

TEST_F(InputTest, PointerTapInOneFrameReportsBothEdges) {
  input().InjectPointer(1, {5, 5}, 0);
  input().InjectPointer(1, {5, 5}, 2);
  input().InjectPointer(2, {9, 9}, 0);
  Frames(1);
  // Pointer 1 is already lifted but stays in the list for this frame, ahead of pointer 2, which is
  // still down.
  ASSERT_EQ(input().Pointers().size(), 2u);
  const PointerState& tap = input().Pointers()[0];
  EXPECT_TRUE(tap.wentDown && tap.wentUp && !tap.down);
  Frames(1);
  ASSERT_EQ(input().Pointers().size(), 1u);
  EXPECT_EQ(input().Pointers()[0].id, 2);
  // An up for a pointer never seen is ignored.
  input().InjectPointer(5, {0, 0}, 2);
  Frames(1);
  // The one counted is pointer 2, which was never lifted; the stray up for 5 neither adds an entry
  // nor touches this one.
  EXPECT_EQ(input().Pointers().size(), 1u);
}

}  // namespace
}  // namespace tw

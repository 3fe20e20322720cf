/*
 * Checks a click guard that drops a tap coming too soon after the last accepted one, with a longer
 * wait for the same button than for another. The fixture registers one action on each of two
 * buttons, and every action that gets through appends to `runs`, which the tests compare after
 * simulated taps. The guard's state is static and outlives a test, so SetUp resets it before
 * registering anything.
 */
#include "common/kit/button_extensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_image.h"

namespace tw {
namespace {

// Two guarded buttons side by side; presses are real taps through the event system.
class ButtonExtensionsTest : public test::UiTest {
 protected:
  static constexpr glm::vec2 A_AT{-300.0f, 0.0f};
  static constexpr glm::vec2 B_AT{300.0f, 0.0f};

  void SetUp() override {
    UiTest::SetUp();
    ButtonExtensions::ResetGuard();
    a = &Image("A", A_AT, {200.0f, 200.0f}).Object().AddComponent<Button>();
    b = &Image("B", B_AT, {200.0f, 200.0f}).Object().AddComponent<Button>();
    ButtonExtensions::OnClick(a, [this] { runs.push_back("a"); });
    ButtonExtensions::OnClick(b, [this] { runs.push_back("b"); });
    Frames(60);  // start well past any threshold
  }
  // A tap takes two frames; `seconds` is the time from the previous tap's click.
  void TapAfter(double seconds, glm::vec2 at) {
    // At 60 frames a second, 0.8 s rounds to 48 frames, less the tap's own two, so 46 idle frames.
    // A result of zero or less taps at once.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5) - 2;
    if (frames > 0) Frames(frames);
    Tap(at);
  }

  Button* a = nullptr;
  Button* b = nullptr;
  std::vector<std::string> runs;
};

TEST_F(ButtonExtensionsTest, TheGuardTable) {
  struct Case {
    glm::vec2 second;
    double after;
    std::vector<std::string> runs;
  };
  // The same button is still blocked at 0.8 s and free at 1.1 s; the other one is blocked at 0.4 s
  // and free at 0.6 s.
  const Case cases[] = {
      {A_AT, 0.8, {"a"}},      {A_AT, 1.1, {"a", "a"}}, {B_AT, 0.4, {"a"}},
      {B_AT, 0.6, {"a", "b"}}, {A_AT, 0.5, {"a"}},
  };
  for (const Case& c : cases) {
    runs.clear();
    // Two seconds between cases, so that the last click of one case cannot block the first tap of
    // the next.
    Frames(120);
    Tap(A_AT);
    TapAfter(c.after, c.second);
    EXPECT_EQ(runs, c.runs) << c.after;
  }
}

TEST_F(ButtonExtensionsTest, GuardedActionsRunOnceInRegistrationOrder) {
  // Both actions run on a single tap, so the guard has to decide once per click; deciding per
  // action would drop the second.
  ButtonExtensions::OnClick(a, [this] { runs.push_back("a2"); });
  EXPECT_EQ(ButtonExtensions::ActionCount(a), 2);
  Tap(A_AT);
  EXPECT_EQ(runs, (std::vector<std::string>{"a", "a2"}));
  EXPECT_EQ(ButtonExtensions::PreClickedButton(), a);
}

TEST_F(ButtonExtensionsTest, AnInertButtonRunsNothingAndDoesNotCount) {
  a->SetInteractable(false);
  Tap(A_AT);
  // This tap follows at once and would be dropped if the one on the inert button had counted.
  Tap(B_AT);
  EXPECT_EQ(runs, std::vector<std::string>{"b"});
}

TEST_F(ButtonExtensionsTest, ADestroyedPreviousButtonNoLongerBlocks) {
  Tap(A_AT);
  a->Object().Destroy();
  Frames(1);
  EXPECT_EQ(ButtonExtensions::PreClickedButton(), nullptr);
  EXPECT_EQ(ButtonExtensions::ActionCount(a), 0) << "its entry went with it";
  Tap(B_AT);  // within 0.5 s
  EXPECT_EQ(runs, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ButtonExtensionsTest, AForcedPressRunsEveryTimeAndBlocksOthers) {
  Button* page = &Image("Page", {0.0f, 400.0f}, {200.0f, 200.0f}).Object().AddComponent<Button>();
  int forced = 0;
  ButtonExtensions::OnClickForce(page, [&] { ++forced; });
  Tap({0.0f, 400.0f});
  // Back to back on the same button, where a guarded action would run only once.
  Tap({0.0f, 400.0f});
  EXPECT_EQ(forced, 2);
  EXPECT_EQ(ButtonExtensions::PreClickedButton(), page);
  TapAfter(0.3, A_AT);
  EXPECT_TRUE(runs.empty()) << "0.3 s after a forced press";
  // This is 0.9 s after the forced press and 0.6 s after the dropped tap, so it passes whether or
  // not a dropped tap restarts the wait.
  TapAfter(0.6, A_AT);
  EXPECT_EQ(runs, std::vector<std::string>{"a"});
}

TEST_F(ButtonExtensionsTest, GameTimeIsWhatCounts) {
  Tap(A_AT);
  engine().GetTime().SetTimeScale(0.5);
  // Measured in unscaled time, 1.2 s would be enough for the same button, as the table lets 1.1 s
  // through.
  TapAfter(1.2, A_AT);  // 0.6 s of game time
  EXPECT_EQ(runs, std::vector<std::string>{"a"});
  engine().GetTime().SetTimeScale(1.0);
}

TEST_F(ButtonExtensionsTest, NullButtonsAreReported) {
  LogCapture log;
  ButtonExtensions::OnClick(nullptr, [] {});
  ButtonExtensions::OnClickForce(nullptr, [] {});
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "buttonがnullです"));
}

}  // namespace
}  // namespace tw

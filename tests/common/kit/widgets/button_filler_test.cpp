/*
 * Follows a ButtonFiller from a press to the end of its fade: the fill grows for 0.2 s, the action
 * runs when it is full, the full image holds for 0.3 s and then fades out. OnClickWithFill starts
 * this through the button's guard, while ActionWithFill starts it directly, which lets the tests
 * overlap two fills or destroy the button during one.
 */
#include "common/kit/widgets/button_filler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/kit/kit_ui_fixture.h"

namespace tw {
namespace {

// A fill button pressed with real taps: the fill image over the button.
class ButtonFillerTest : public test::KitUiTest {
 protected:
  void SetUp() override {
    KitUiTest::SetUp();
    button = &MakeButton("FillButton", {0.0f, 0.0f});
    fill = &Image("Fill", {0.0f, 0.0f}, glm::vec2(200.0f), &button->GetTransform());
    // The fill lies over the button and would otherwise take the taps.
    fill->raycastTarget = false;
    fill->type = UiImage::Type::Filled;
    filler = &button->Object().AddComponent<ButtonFiller>(fill);
  }

  Button* button = nullptr;
  UiImage* fill = nullptr;
  ButtonFiller* filler = nullptr;
  std::vector<std::string> runs;
};

TEST_F(ButtonFillerTest, AnAcceptedPressFillsThenActsThenWaitsThenFades) {
  EXPECT_EQ(fill->FillAmount(), 0.0f) << "empty from the start";
  ButtonFillerExtensions::OnClickWithFill(filler, [this] {
    runs.push_back("action");
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f) << "the action comes when the fill is full";
  });
  Tap({0.0f, 0.0f});  // the click lands at the end of this tap
  const double clickedAt = engine().GetTime().TimeSinceStart();
  // Steps whole frames up to a moment counted from the click; the 1e-9 keeps rounding in the
  // summed time from costing an extra frame.
  auto at = [&](double seconds) {
    FramesUntil([&] { return engine().GetTime().TimeSinceStart() >= clickedAt + seconds - 1e-9; });
  };

  at(0.1);
  // An out-cubic curve at half time gives 1 - 0.5^3 = 0.875.
  EXPECT_GT(fill->FillAmount(), 0.5f) << "out-cubic: more than half way at half time";
  EXPECT_LT(fill->FillAmount(), 1.0f);
  EXPECT_TRUE(runs.empty());
  at(0.22);
  EXPECT_EQ(runs, std::vector<std::string>{"action"});
  at(0.45);
  EXPECT_FLOAT_EQ(fill->Alpha(), 1.0f) << "the full fill holds for 0.3 s";
  at(0.6);
  EXPECT_GT(fill->Alpha(), 0.0f);
  EXPECT_LT(fill->Alpha(), 1.0f);
  at(0.72);
  EXPECT_FLOAT_EQ(fill->Alpha(), 0.0f);
  EXPECT_EQ(runs.size(), 1u);
}

TEST_F(ButtonFillerTest, ThePressGoesThroughTheGuard) {
  ButtonFillerExtensions::OnClickWithFill(filler, [this] { runs.push_back("action"); });
  Tap({0.0f, 0.0f});
  Frames(30);
  Tap({0.0f, 0.0f});  // 0.53 s later: the same button is still held off
  Frames(30);
  EXPECT_EQ(runs.size(), 1u);
  EXPECT_EQ(ButtonExtensions::ActionCount(button), 1);
}

TEST_F(ButtonFillerTest, ANewFillCompletesTheRunningOneFirst) {
  filler->ActionWithFill([this] { runs.push_back("first"); });
  Frames(3);
  // No frame runs between this call and the checks, so the first action has to run inside the call
  // itself.
  filler->ActionWithFill([this] { runs.push_back("second"); });
  EXPECT_EQ(runs, std::vector<std::string>{"first"}) << "the first action is not lost";
  EXPECT_EQ(fill->FillAmount(), 0.0f) << "and the fill starts over";
  EXPECT_FLOAT_EQ(fill->Alpha(), 1.0f);
  // 13 frames are about 0.217 s, just past the 0.2 s fill.
  Frames(13);
  EXPECT_EQ(runs, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ButtonFillerTest, TheFillEndsWithTheButton) {
  filler->ActionWithFill([this] { runs.push_back("action"); });
  button->Object().Destroy();
  // 30 frames would be ample for the fill to end and act if it had outlived the button.
  Frames(30);
  EXPECT_TRUE(runs.empty());
}

}  // namespace
}  // namespace tw

#include "common/kit/widgets/toggle_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/kit/kit_ui_fixture.h"

namespace tw {
namespace {

constexpr const char* KEY = "IS_SE";

// A switch: the track (which takes the clicks) with its fill, knob and on/off labels.
class ToggleControllerTest : public test::KitUiTest {
 protected:
  ToggleController& MakeToggle() {
    UiImage& track = Image("Toggle", {0.0f, 0.0f}, {300.0f, 100.0f});
    Transform& t = track.GetTransform();
    fill = &Image("Fill", {0.0f, 0.0f}, {300.0f, 100.0f}, &t);
    fill->type = UiImage::Type::Filled;
    fill->fillMethod = UiImage::FillMethod::Horizontal;
    fill->raycastTarget = false;
    knob = &Rect("Handle", &t, {0.0f, 0.0f}, {90.0f, 90.0f});
    on = &Rect("On", &t).Object();
    off = &Rect("Off", &t).Object();
    toggle = &track.Object().AddComponent<ToggleController>(
        ToggleController::Parts{KEY, on, off, fill, knob});
    toggle->OnChangeAction = [this](bool value) {
      // What the audio service would read at this moment.
      told.push_back(std::string(value ? "on" : "off") + " stored " +
                     (PrefsManager::GetBool(KEY, true) ? "on" : "off"));
    };
    return *toggle;
  }
  void ExpectShows(bool isOn) {
    EXPECT_EQ(toggle->IsOn(), isOn);
    EXPECT_FLOAT_EQ(knob->anchoredPosition.x, isOn ? 98.0f : -98.0f);
    // All filled or not at all: any other rest leaves a rim of colour around the knob.
    EXPECT_FLOAT_EQ(fill->FillAmount(), isOn ? 1.0f : 0.0f);
    EXPECT_EQ(on->ActiveSelf(), isOn);
    EXPECT_EQ(off->ActiveSelf(), !isOn);
  }

  ToggleController* toggle = nullptr;
  UiImage* fill = nullptr;
  RectTransform* knob = nullptr;
  SceneObject* on = nullptr;
  SceneObject* off = nullptr;
  std::vector<std::string> told;
};

TEST_F(ToggleControllerTest, NothingStoredShowsOnAndStoresNothing) {
  MakeToggle();
  Frames(1);
  ExpectShows(true);
  EXPECT_FALSE(PrefsManager::HasKeyBool(KEY));
  EXPECT_TRUE(told.empty());
}

TEST_F(ToggleControllerTest, ATapStoresTheValueBeforeTellingAndAnimates) {
  MakeToggle();
  Frames(1);
  Tap({0.0f, 0.0f});
  EXPECT_EQ(told, std::vector<std::string>{"off stored off"});
  EXPECT_FALSE(PrefsManager::GetBool(KEY, true));
  Frames(3);  // under way: both labels show, the knob is between its ends
  EXPECT_TRUE(on->ActiveSelf());
  EXPECT_TRUE(off->ActiveSelf());
  EXPECT_LT(knob->anchoredPosition.x, 98.0f);
  EXPECT_GT(knob->anchoredPosition.x, -98.0f);
  Frames(7);  // past 0.14 s
  ExpectShows(false);
}

TEST_F(ToggleControllerTest, ClicksAreNotHeldOffByTheButtonGuard) {
  Button& other = MakeButton("Other", {0.0f, 400.0f});
  ButtonExtensions::OnClick(&other, [] {});
  MakeToggle();
  Tap({0.0f, 400.0f});
  Tap({0.0f, 0.0f});  // within the guard's 0.5 s of another button
  Tap({0.0f, 0.0f});
  Frames(10);
  EXPECT_EQ(told, (std::vector<std::string>{"off stored off", "on stored on"}));
  ExpectShows(true);
}

TEST_F(ToggleControllerTest, EnablingRereadsTheStoredValueWithoutAnimationOrCallback) {
  PrefsManager::SetBool(KEY, false);
  MakeToggle();
  ExpectShows(false);
  toggle->Object().SetActive(false);
  PrefsManager::SetBool(KEY, true);
  toggle->Object().SetActive(true);
  ExpectShows(true);
  EXPECT_TRUE(told.empty());
}

}  // namespace
}  // namespace tw

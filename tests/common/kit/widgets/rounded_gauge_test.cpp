/*
 * Checks the two-way link between a RoundedGauge's value and the x position of its filled part:
 * SetValue clamps to 0..1 and moves the part, while enabling the component reads the value back
 * from where the part stands. Both rects are 300 wide, and x = value * 300.
 */
#include "common/kit/widgets/rounded_gauge.h"

#include <gtest/gtest.h>

#include "common/kit/kit_ui_fixture.h"

namespace tw {
namespace {

class RoundedGaugeTest : public test::KitUiTest {};

TEST_F(RoundedGaugeTest, TheValueIsClampedAndPlacesTheFilledPart) {
  RectTransform& back = Rect("Gauge", nullptr, {0.0f, 0.0f}, {300.0f, 40.0f});
  RectTransform& filled = Rect("Filled", &back.GetTransform(), {0.0f, 12.0f}, {300.0f, 40.0f});
  auto& gauge = back.Object().AddComponent<RoundedGauge>(&filled);
  struct Case {
    float set;
    float value;
    float x;
  };
  // 1.7 clamps to 1 and gives x = 300; 0.25 gives 0.25 * 300 = 75.
  for (const Case c :
       {Case{.set = 1.7f, .value = 1.0f, .x = 300.0f}, Case{.set = -0.5f, .value = 0.0f, .x = 0.0f},
        Case{.set = 0.25f, .value = 0.25f, .x = 75.0f}}) {
    gauge.SetValue(c.set);
    EXPECT_FLOAT_EQ(gauge.Value(), c.value) << c.set;
    EXPECT_FLOAT_EQ(filled.anchoredPosition.x, c.x) << c.set;
    EXPECT_FLOAT_EQ(filled.anchoredPosition.y, 12.0f) << "y is left alone";
  }
}

TEST_F(RoundedGaugeTest, EnablingAdoptsTheDrawnPosition) {
  RectTransform& back = Rect("Gauge", nullptr, {0.0f, 0.0f}, {300.0f, 40.0f});
  RectTransform& filled = Rect("Filled", &back.GetTransform(), {150.0f, 0.0f}, {300.0f, 40.0f});
  auto& gauge = back.Object().AddComponent<RoundedGauge>(&filled);
  EXPECT_FLOAT_EQ(gauge.Value(), 0.5f);
  back.Object().SetActive(false);
  // Moved while inactive, so the new value has to come from enabling: 60 / 300 = 0.2.
  filled.anchoredPosition.x = 60.0f;
  back.Object().SetActive(true);
  EXPECT_FLOAT_EQ(gauge.Value(), 0.2f);
}

}  // namespace
}  // namespace tw

/*
 * Builds the shipped credits on a bare canvas, with no scene loaded, and walks the entries from
 * the top down to check their layout.
 */
#include "app/templates/kit_templates.h"

#include <gtest/gtest.h>

#include "common/kit/screens/credit_view.h"
#include "common/kit/screens/credit_view_element.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

class KitTemplatesTest : public test::EngineTest {};

// Each entry takes the height of its wrapped text, so a long licence never runs into the
// next title.
TEST_F(KitTemplatesTest, TheCreditsStackTheShippedEntriesWithoutOverlap) {
  SceneObject& root = SceneObject::Create("canvas");
  root.AddComponent<Canvas>();
  SceneObject& list = SceneObject::Create("CreditList", &root.GetTransform());
  list.AddComponent<RectTransform>().sizeDelta = {900.0f, 1600.0f};
  std::vector<CreditData> credits = KitTemplates::ShippedCredits();
  // A single entry could not overlap anything, so the check needs two.
  ASSERT_GE(credits.size(), 2u);
  CreditView& view = KitTemplates::Credits(list.GetTransform(), credits, 900.0f);
  ASSERT_EQ(view.Elements().size(), credits.size());
  // Y falls going down the list. An entry with its top at 0 and a height of 300 ends at -300, so
  // the next top may be no higher than that, give or take the rounding tolerance.
  float previousBottom = 0.0f;
  for (CreditViewElement* element : view.Elements()) {
    auto* rect = element->GetComponent<RectTransform>();
    const float top = rect->anchoredPosition.y;
    const float height = rect->sizeDelta.y;
    EXPECT_LT(top, previousBottom + 1e-3f) << element->CreditTextTarget()->GetText().substr(0, 40);
    EXPECT_GE(height, element->CreditTextTarget()->Layout().size.y - 1e-3f);
    EXPECT_GT(height, 100.0f) << "a title and its licence";
    previousBottom = top - height;
  }
}

}  // namespace
}  // namespace tw

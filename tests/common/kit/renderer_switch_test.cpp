#include "common/kit/renderer_switch.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

constexpr int PARTS = 3;

// Parts as a block template makes them: a renderer on each object, created off. `switches`
// is empty for the reference set, which is driven by enabling and disabling the renderers,
// as a switch did before it learned to hide them.
struct PartSet {
  std::array<SceneObject*, PARTS> objects{};
  std::array<MeshRenderer*, PARTS> renderers{};
  std::vector<RendererSwitch*> switches;
  MeshRenderer* follower = nullptr;  // drawn while part 0 is

  void Switch(int part, bool on) {
    if (switches.empty()) {
      renderers[part]->SetEnabled(on);
    } else {
      switches[part]->SetOn(on);
    }
  }
  // The parts in drawing order.
  std::vector<int> Order() const {
    std::vector<int> order;
    for (MeshRenderer* r : MeshRenderer::Visible()) {
      auto it = std::find(renderers.begin(), renderers.end(), r);
      if (it != renderers.end() && r->IsDrawn()) order.push_back(int(it - renderers.begin()));
    }
    return order;
  }
};

PartSet MakeParts(const char* name, bool switched) {
  PartSet set;
  for (int i = 0; i < PARTS; ++i) {
    SceneObject& o = SceneObject::Create(name + std::to_string(i));
    auto& r = o.AddComponent<MeshRenderer>();
    set.objects[i] = &o;
    set.renderers[i] = &r;
    if (switched) {
      set.switches.push_back(&o.AddComponent<RendererSwitch>(&r, false));
    } else {
      r.SetEnabled(false);
    }
  }
  SceneObject& mark = SceneObject::Create(std::string(name) + " mark");
  set.follower = &mark.AddComponent<MeshRenderer>();
  set.follower->SetLeader(set.renderers[0]);
  return set;
}

enum class Op { Off, On, Leave, Return };
struct Step {
  Op op;
  int part;
};
struct SwitchCase {
  const char* name;
  std::vector<Step> steps;
};

void PrintTo(const SwitchCase& c, std::ostream* out) {
  *out << c.name;
}

const char* OpName(Op op) {
  switch (op) {
    case Op::Off:
      return "off";
    case Op::On:
      return "on";
    case Op::Leave:
      return "leave";
    case Op::Return:
      return "return";
  }
  return "?";
}

class RendererSwitchOrderTest : public test::EngineTest,
                                public ::testing::WithParamInterface<SwitchCase> {};

// Whatever a switch does to be cheap, the parts are drawn exactly when, and in the order, that
// enabling and disabling their renderers would draw them; the drawing order decides how
// equally deep see-through parts blend.
TEST_P(RendererSwitchOrderTest, DrawsWhatEnablingWouldInTheSameOrder) {
  PartSet reference = MakeParts("reference", false);
  PartSet switched = MakeParts("switched", true);
  // Shown, as a block shows its parts.
  for (int i = 0; i < PARTS; ++i) {
    reference.Switch(i, true);
    switched.Switch(i, true);
  }
  ASSERT_EQ(switched.Order(), (std::vector{0, 1, 2}));

  int n = 0;
  for (const Step& step : GetParam().steps) {
    for (PartSet* set : {&reference, &switched}) {
      switch (step.op) {
        case Op::Off:
          set->Switch(step.part, false);
          break;
        case Op::On:
          set->Switch(step.part, true);
          break;
        case Op::Leave:
          set->objects[step.part]->SetActive(false);
          break;
        case Op::Return:
          set->objects[step.part]->SetActive(true);
          break;
      }
    }
    const std::string at = "after step " + std::to_string(n++) + " (" + OpName(step.op) + " " +
                           std::to_string(step.part) + ")";
    EXPECT_EQ(switched.Order(), reference.Order()) << at;
    for (int i = 0; i < PARTS; ++i) {
      EXPECT_EQ(switched.renderers[i]->IsDrawn(), reference.renderers[i]->IsDrawn())
          << at << ", part " << i;
    }
    EXPECT_EQ(switched.follower->IsDrawn(), reference.follower->IsDrawn()) << at;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, RendererSwitchOrderTest,
    ::testing::Values(
        SwitchCase{"OffAndOnGoesToTheBack", {{Op::Off, 0}, {Op::On, 0}}},
        SwitchCase{
            "BackInTheOrderSwitchedOn",
            {{Op::Off, 0}, {Op::Off, 1}, {Op::Off, 2}, {Op::On, 2}, {Op::On, 0}, {Op::On, 1}}},
        SwitchCase{"OffTwiceOnOnce", {{Op::Off, 1}, {Op::Off, 1}, {Op::On, 1}}},
        SwitchCase{"OnWhileOnStaysInPlace", {{Op::On, 0}, {Op::On, 1}}},
        SwitchCase{"LeavesAndReturnsWhileOff",
                   {{Op::Off, 0}, {Op::Leave, 0}, {Op::Return, 0}, {Op::On, 1}, {Op::On, 0}}},
        SwitchCase{"SwitchedOnWhileAway",
                   {{Op::Off, 0}, {Op::Leave, 0}, {Op::On, 0}, {Op::Off, 1}, {Op::Return, 0}}},
        SwitchCase{"SwitchedOffWhileAway",
                   {{Op::Leave, 1}, {Op::Off, 1}, {Op::Return, 1}, {Op::On, 1}}},
        SwitchCase{"AwayAndBackWithoutSwitching", {{Op::Leave, 2}, {Op::Return, 2}}}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw

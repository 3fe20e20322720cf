/*
 * Drives a PrevNextStageListener with injected bracket and Shift keys and checks which stage loads
 * the hub announces. The fixture puts the listener on a bare scene object; Press sets the current
 * stage, records the load events that the keys cause and returns them. The hub and the development
 * mode flag outlive a single test, so SetUp and TearDown reset the one and restore the other.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/development_mode.h"
#include "engine/scene/scene_object.h"
#include "game/flow/prev_next_stage_listener.h"
#include "game/state/game_state_handler.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

class PrevNextStageTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    wasDevelopment = IsDevelopmentMode();
    GameStateHandler::ResetForTests();
    SceneObject::Create("Game").AddComponent<PrevNextStageListener>();
  }
  void TearDown() override {
    // A failed ASSERT leaves a test before its own Dispose, with a handler still pointing at a
    // local vector that is gone, so the subscription ends here before the hub is touched.
    loads.Dispose();
    SetDevelopmentMode(wasDevelopment);
    GameStateHandler::ResetForTests();
    EngineTest::TearDown();
  }

  // The stages loaded when `keys` go down together in one frame in stage `from`.
  std::vector<IdSet> Press(IdSet from, const std::vector<Key>& keys) {
    // Loads the starting stage before subscribing, so that this load is not among the results.
    GameStateHandler::OnLoad(from);
    std::vector<IdSet> loaded;
    loads = GameStateHandler::OnLoadEvent().Subscribe(
        [&loaded](const IdSet& id) { loaded.push_back(id); });
    for (Key key : keys) engine().GetInput().InjectKeyDown(key);
    Frames(1);
    for (Key key : keys) engine().GetInput().InjectKeyUp(key);
    Frames(1);
    // The handler holds a reference to the local `loaded` and must be gone before the return.
    loads.Dispose();
    return loaded;
  }

  bool wasDevelopment = false;
  Subscription loads;
};

TEST_F(PrevNextStageTest, BracketsStepStagesAndWithShiftSubStages) {
  SetDevelopmentMode(true);
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::optional<IdSet> loads;
  };
  // From {2, 5, 1} a bracket alone moves the second number and zeroes the third, while Shift moves
  // only the third, to 2 or 0.
  const Case cases[] = {
      {"next", {Key::RightBracket}, IdSet{2, 6, 0}},
      {"previous", {Key::LeftBracket}, IdSet{2, 4, 0}},
      {"next sub-stage", {Key::LeftShift, Key::RightBracket}, IdSet{2, 5, 2}},
      {"previous sub-stage", {Key::RightShift, Key::LeftBracket}, IdSet{2, 5, 0}},
      {"both brackets: the left one", {Key::LeftBracket, Key::RightBracket}, IdSet{2, 4, 0}},
      {"shift alone", {Key::LeftShift}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<IdSet> loaded = Press({2, 5, 1}, c.keys);
    if (c.loads) {
      ASSERT_EQ(loaded.size(), 1u);
      EXPECT_EQ(loaded[0], *c.loads);
    } else {
      EXPECT_TRUE(loaded.empty());
    }
  }
}

TEST_F(PrevNextStageTest, StepsInAnyStateButOnlyInDevelopmentMode) {
  SetDevelopmentMode(true);
  GameStateHandler::OnLoad({2, 5, 1});
  GameStateHandler::OnInitialize(StageData{});
  GameStateHandler::OnPlay();
  // Leaves the hub in Clear, well past play, where the step must still work.
  GameStateHandler::OnClear();
  std::vector<IdSet> loaded;
  loads = GameStateHandler::OnLoadEvent().Subscribe(
      [&loaded](const IdSet& id) { loaded.push_back(id); });
  engine().GetInput().InjectKeyTap(Key::RightBracket);
  Frames(1);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0], (IdSet{2, 6, 0}));
  loads.Dispose();

  SetDevelopmentMode(false);
  EXPECT_TRUE(Press({2, 5, 1}, {Key::RightBracket}).empty());
  EXPECT_TRUE(Press({2, 5, 1}, {Key::LeftShift, Key::LeftBracket}).empty());
}

}  // namespace
}  // namespace tw::test

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/services/localization/localize_manager.h"
#include "engine/ui/text.h"
#include "game/flow/move_count_view.h"
#include "game/input/input_router.h"
#include "game/stage_data/best_move_count_record.h"
#include "game/state/game_state_handler.h"
#include "game/state/move_count.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

using State = GameStateHandler::GameState;
constexpr IdSet STAGE{1, 1, 0};

// The HUD's move count and the best kept at a clear, through the real game scene on a stage
// cleared in two moves to the right (the first fuses, the second stands the pair on the
// goal); its stored solution, and so its par, is those two moves. To the left a block
// refuses the move; along z the cube falls off.
class MoveCountInSceneTest : public test::GameTest {
 protected:
  bool Start() {
    const test::CatalogueStage stage{STAGE, {"####G", "#P.F."}, 10, 0, "\"AnswerInputs\": [0, 0]"};
    if (!BootGame({stage}, STAGE)) return false;
    DropTutorials();
    return FramesUntilState(State::Play, 200) >= 0;
  }
  void Turn(Key key) { ASSERT_TRUE(PlayTurn(key)); }
  void Undo() {
    Tap(Key::Z);
    Frames(1);
  }
  std::string Shown() {
    MoveCountView* view = Find<MoveCountView>();
    return view ? view->GetComponent<Text>()->GetText() : "<no view>";
  }
};

TEST_F(MoveCountInSceneTest, CountsTheTurnsThatMovedUntilUndoneOrRetried) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(Shown(), "Moves 0\nPar 2");
  struct Step {
    const char* what;
    std::optional<Key> key;  // a move; none: an undo
    int count;
    State state = State::Play;
  };
  const Step steps[] = {
      {.what = "a refused move", .key = Key::Left, .count = 0},
      {.what = "an undo with nothing to undo", .key = std::nullopt, .count = 0},
      {.what = "a move", .key = Key::Right, .count = 1},
      {.what = "an undo", .key = std::nullopt, .count = 0},
      {.what = "the move again", .key = Key::Right, .count = 1},
      {.what = "a fall off the stage", .key = Key::Up, .count = 2, .state = State::GameOver},
      {.what = "the undo of the fall", .key = std::nullopt, .count = 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.key) {
      Turn(*step.key);
    } else {
      Undo();
    }
    EXPECT_EQ(GameStateHandler::Current(), step.state);
    EXPECT_EQ(CurrentMoveCount(), step.count);
    EXPECT_EQ(Shown(), "Moves " + std::to_string(step.count) + "\nPar 2");
  }
  // A retry starts the count again.
  Tap(Key::R);
  ASSERT_GE(FramesUntilState(State::Play, 300), 0);
  EXPECT_EQ(Shown(), "Moves 0\nPar 2");
  // The label follows the language.
  const LocalizeManager::Language was = LocalizeManager::CurrentLanguage().Value();
  LocalizeManager::SetLanguage(LocalizeManager::Language::Ja);
  EXPECT_EQ(Shown(), "手数 0\n最短 2");
  LocalizeManager::SetLanguage(was);
}

TEST_F(MoveCountInSceneTest, AClearCountsItsLastTurnAndKeepsTheCountOnlyWhenLower) {
  struct Case {
    std::optional<int> before;
    int after;
  };
  const Case cases[] = {
      {.before = std::nullopt, .after = 2},
      {.before = 5, .after = 2},
      {.before = 2, .after = 2},
      {.before = 1, .after = 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before ? std::to_string(*c.before) : "no best");
    Engine::Reset();
    ForgetProcessState();
    PreferenceStore::I().DeleteKey(BestMoveCountRecord::PREF_KEY_BEST_MOVE_COUNT);
    if (c.before) BestMoveCountRecord::Record(STAGE, *c.before);
    ASSERT_TRUE(Start());
    Turn(Key::Right);
    EXPECT_EQ(BestMoveCountRecord::Get(STAGE), c.before);
    Turn(Key::Right);
    ASSERT_EQ(GameStateHandler::Current(), State::Clear);
    EXPECT_EQ(Shown(), "Moves 2\nPar 2");
    EXPECT_EQ(BestMoveCountRecord::Get(STAGE), c.after);
    // Saved with the clear: a run killed now still has it.
    EXPECT_EQ(PreferenceStore(dataDir / PreferenceStore::FILE_NAME)
                  .GetString(BestMoveCountRecord::PREF_KEY_BEST_MOVE_COUNT),
              "1010:" + std::to_string(c.after));
  }
}

}  // namespace
}  // namespace tw

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/hint_controller.h"
#include "game/flow/hint_message_view.h"
#include "game/input/input_controller.h"
#include "game/input/move_button.h"
#include "game/input/move_button_rotator.h"
#include "game/model/direction.h"
#include "game/model/turn_simulator.h"
#include "game/solve/hint_search.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

using State = GameStateHandler::GameState;

// The hint in the real game scene: asked for by its key, it pulses the move button of its
// move, and from a lost position it says how many undos lead back.
class HintInSceneTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    hintSubscription = HintController::OnHint().Subscribe([this](const Hint& h) {
      hints.push_back(h);
      hintFrames.push_back(engine().GetTime().FrameCount());
    });
  }

  bool BootShipped(IdSet id) {
    std::string error;
    std::optional<GameContent> content = GameContent::Load(GameContent::DefaultStagesFile(), error);
    EXPECT_TRUE(content) << error;
    if (!content) return false;
    StageData data = *content->stages->GetStageData(id);
    data.Initialize();
    puzzle = PuzzleStage::FromStageData(data, error);
    EXPECT_TRUE(puzzle) << error;
    history = {PuzzleState::Initial(*puzzle)};
    answer = data.AnswerInputs;
    if (!BootGame(std::move(*content), id)) return false;
    DropTutorials();
    return FramesUntilState(State::Play, 300) >= 0;
  }

  // One move as the playback sends it, until its turn has ended; the rules follow along.
  void Move(InputType input) {
    const GridPos d = Direction::FromInputType(input);
    InputController::OnDebugMove(d);
    ASSERT_GE(FramesUntil([] { return !InputRouter::IsActionDoing(); }, 600), 0);
    Frames(1);
    const TurnResult turn = TurnSimulator(*puzzle).Play(history.back(), d);
    if (turn.outcome != TurnOutcome::Refused) history.push_back(turn.state);
  }
  // What the rules' own search says of the position the moves led to.
  Hint Expected() const {
    HintSearch search(*puzzle, history);
    search.Run(SIZE_MAX);
    return *search.Result();
  }
  // The shortest input sequence from the start into a position the hint calls lost (not a
  // fall out of the stage).
  std::vector<InputType> WayIntoATrap() const {
    struct Step {
      PuzzleState state;
      std::vector<InputType> path;
    };
    const TurnSimulator sim(*puzzle);
    std::vector<Step> layer{{history.front(), {}}};
    std::unordered_map<PuzzleState, bool> seen{{history.front(), true}};
    for (std::size_t i = 0; i < layer.size(); ++i) {
      for (int m = 0; m < 4; ++m) {
        const InputType input = static_cast<InputType>(m);
        const TurnResult turn = sim.Play(layer[i].state, Direction::FromInputType(input));
        if (turn.outcome != TurnOutcome::Moved || !seen.emplace(turn.state, true).second) continue;
        std::vector<InputType> path = layer[i].path;
        path.push_back(input);
        HintSearch search(*puzzle, {turn.state});
        search.Run(SIZE_MAX);
        if (search.Result()->kind == Hint::Kind::Stuck) return path;
        layer.push_back({turn.state, std::move(path)});
      }
    }
    return {};
  }
  static float ScaleOf(const MoveButton* button) { return button->GetTransform().LocalScale().x; }
  std::vector<MoveButton*> Buttons() {
    return Find<MoveButtonRotator>()->Object().GetComponentsInChildren<MoveButton>();
  }

  std::optional<PuzzleStage> puzzle;
  std::vector<PuzzleState> history;
  std::vector<InputType> answer;
  std::vector<Hint> hints;
  std::vector<int64_t> hintFrames;
  Subscription hintSubscription;
};

TEST_F(HintInSceneTest, TheKeyPulsesTheButtonOfTheFirstMoveOfAShortestWayUntilAMove) {
  ASSERT_TRUE(BootShipped({1, 2, 0}));
  Move(answer[0]);
  const Hint expected = Expected();
  ASSERT_EQ(expected.kind, Hint::Kind::Move);

  KeyDown(Key::H);
  const int64_t pressed = engine().GetTime().FrameCount() + 1;
  Frames(1);
  KeyUp(Key::H);
  // Known in the frame of the request: a shipped stage fits one frame's slice.
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0], expected);
  EXPECT_EQ(hintFrames[0], pressed);

  auto* hint = Find<HintController>();
  ASSERT_NE(hint, nullptr);
  ASSERT_EQ(hint->PulsingMove(), expected.move);
  // The panel's buttons are in the order +x, -x, +z, -z.
  const std::vector<MoveButton*> buttons = Buttons();
  ASSERT_EQ(buttons.size(), 4u);
  const std::size_t pulsing = static_cast<std::size_t>(expected.move);
  float largest = 1.0f;
  for (int f = 0; f < 40; ++f) {
    Frames(1);
    largest = std::max(largest, ScaleOf(buttons[pulsing]));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      if (i != pulsing) {
        EXPECT_FLOAT_EQ(ScaleOf(buttons[i]), 1.0f) << "button " << i;
      }
    }
  }
  EXPECT_GT(largest, 1.1f);

  Move(expected.move);
  EXPECT_FALSE(hint->PulsingMove().has_value());
  EXPECT_FLOAT_EQ(ScaleOf(buttons[pulsing]), 1.0f);
  EXPECT_EQ(hints.size(), 1u);
}

TEST_F(HintInSceneTest, AMoveIntoALostPositionShowsTheLineOnceAndTheHintCountsTheUndos) {
  ASSERT_TRUE(BootShipped({1, 3, 0}));
  const std::vector<InputType> way = WayIntoATrap();
  ASSERT_FALSE(way.empty());
  auto* message = Find<HintMessageView>();
  ASSERT_NE(message, nullptr);
  for (std::size_t i = 0; i + 1 < way.size(); ++i) {
    Move(way[i]);
    EXPECT_FALSE(message->IsShown()) << "after move " << i + 1;
  }
  Move(way.back());
  // The check after the turn shows the line by itself, quietly, and no hint is traced.
  EXPECT_TRUE(message->IsShown());
  EXPECT_EQ(message->CurrentText(), "No way to the goal from here: undo 1 move");
  EXPECT_TRUE(hints.empty());
  ASSERT_GE(FramesUntil([&] { return !message->IsShown(); }, 600), 0);

  Tap(Key::H);
  Frames(1);
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0], (Hint{.kind = Hint::Kind::Stuck, .undos = 1}));
  EXPECT_TRUE(message->IsShown());
  EXPECT_FALSE(Find<HintController>()->PulsingMove().has_value());

  // A further move inside the lost part: the line does not come back by itself, and the
  // hint now counts two undos.
  const TurnSimulator sim(*puzzle);
  for (int m = 0; m < 4; ++m) {
    const TurnResult turn = sim.Play(history.back(), Direction::FromInputIndex(m));
    if (turn.outcome != TurnOutcome::Moved) continue;
    Move(static_cast<InputType>(m));
    EXPECT_FALSE(message->IsShown());
    Tap(Key::H);
    Frames(1);
    ASSERT_EQ(hints.size(), 2u);
    EXPECT_EQ(hints[1], Expected());
    EXPECT_EQ(hints[1].kind, Hint::Kind::Stuck);
    EXPECT_GE(hints[1].undos, 1);
    break;
  }
}

// The HUD's button asks for the same hint as the key.
TEST_F(HintInSceneTest, TheHintButtonAsksForTheHint) {
  ASSERT_TRUE(BootShipped({1, 2, 0}));
  Frames(30);  // the UI fades in
  SceneObject* hintButton = nullptr;
  for (Button* b : Find<HintController>()->Object().GetComponentsInChildren<Button>()) {
    if (b->Object().Name() == "HintButton") hintButton = &b->Object();
  }
  ASSERT_NE(hintButton, nullptr);
  const glm::vec2 at = hintButton->GetComponent<RectTransform>()->ScreenRect().Center();
  engine().GetInput().InjectPointer(1, at, 0);
  Frames(1);
  engine().GetInput().InjectPointer(1, at, 2);
  Frames(1);
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0], Expected());
  EXPECT_EQ(Find<HintController>()->PulsingMove(), hints[0].move);
}

// A stage larger than one frame's slice: the hint comes some frames after the request.
TEST_F(HintInSceneTest, ALargeStageSpreadsTheSearchOverFrames) {
  // A 16 by 16 floor: the player in one corner, the fusion block and the goal far off.
  constexpr int SIDE = 16;
  std::string floor, top;
  for (int z = 0; z < SIDE; ++z) {
    std::string ground(SIDE, '#'), above(SIDE, '.');
    if (z == 0) above[0] = 'P';
    if (z == SIDE - 1) {
      ground[SIDE - 1] = 'G';
      above[SIDE - 3] = 'F';
    }
    floor += (z ? "\n" : "") + ground;
    top += (z ? "\n" : "") + above;
  }
  ASSERT_TRUE(StartOnLayers({floor, top}));
  Find<HintController>()->SetStatesPerFrame(50);
  Tap(Key::H);
  EXPECT_TRUE(hints.empty());
  EXPECT_TRUE(Find<HintController>()->IsSearching());
  const int frames = FramesUntil([&] { return !hints.empty(); }, 2000);
  ASSERT_GT(frames, 1);
  EXPECT_EQ(hints[0].kind, Hint::Kind::Move);
}

}  // namespace
}  // namespace tw

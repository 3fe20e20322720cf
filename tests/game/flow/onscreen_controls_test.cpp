#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_hud_builder.h"
#include "common/kit/button_extensions.h"
#include "common/kit/widgets/button_filler.h"
#include "engine/render/camera.h"
#include "engine/scene/euler.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/flow/camera_mover.h"
#include "game/flow/game_setting_canvas_controller.h"
#include "game/flow/game_ui_controller.h"
#include "game/flow/tutorial_controller.h"
#include "game/flow/tutorial_manager.h"
#include "game/flow/ui_fade_controller.h"
#include "game/input/input_controller.h"
#include "game/input/input_router.h"
#include "game/input/move_button.h"
#include "game/input/move_button_rotator.h"
#include "game/input/pc_input_listener.h"
#include "game/input/undo_button.h"
#include "game/model/direction.h"
#include "game/model/player_model.h"
#include "game/state/undo_manager.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

using State = GameStateHandler::GameState;

GridPos DirectionOf(InputType input) {
  switch (input) {
    case InputType::XPlus:
      return Direction::XPlus;
    case InputType::XMinus:
      return Direction::XMinus;
    case InputType::ZPlus:
      return Direction::ZPlus;
    case InputType::ZMinus:
      return Direction::ZMinus;
  }
  return Direction::Neutral;
}

// The real game scene played with pointer events on its on-screen controls, in the default
// 540x960 window.
class OnscreenControlsTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ButtonExtensions::ResetGuard();
  }

  // A floor long enough for several tips along +x, well away from the first group's card.
  bool BootLongFloor() {
    return BootGame({{{1, 2, 0}, {"##########\n##########", "P.........\n.........F"}}}, {1, 2, 0});
  }

  static glm::vec2 Centre(const Component& c) {
    return c.Object().GetComponent<RectTransform>()->ScreenRect().Center();
  }
  void Down(glm::vec2 at, int id = 1) { engine().GetInput().InjectPointer(id, at, 0); }
  void Move(glm::vec2 at, int id = 1) { engine().GetInput().InjectPointer(id, at, 1); }
  void Up(glm::vec2 at, int id = 1) { engine().GetInput().InjectPointer(id, at, 2); }
  using GameTest::Tap;
  void Tap(glm::vec2 at) {
    Down(at);
    Frames(1);
    Up(at);
    Frames(1);
  }

  std::vector<MoveButton*> MoveButtons() {
    return Find<MoveButtonRotator>()->Object().GetComponentsInChildren<MoveButton>();
  }
  // The on-screen direction of a world direction, in window pixels (y down).
  static glm::vec2 ScreenDirection(GridPos direction) {
    const Camera* camera = Camera::Main();
    const glm::vec3 origin = Find<CameraMover>()->GetTransform().Position();
    const glm::vec3 a = camera->WorldToScreenPoint(origin);
    const glm::vec3 b = camera->WorldToScreenPoint(origin + glm::vec3(direction));
    return glm::normalize(glm::vec2(b - a));
  }
  static float DegreesBetween(glm::vec2 a, glm::vec2 b) {
    const float c = glm::dot(glm::normalize(a), glm::normalize(b));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
  }
  // The button whose arrow, as the player sees it, points the way the camera shows
  // `direction`.
  MoveButton* ButtonShowing(GridPos direction) {
    const glm::vec2 want = ScreenDirection(direction);
    const glm::vec2 panel = Centre(*Find<MoveButtonRotator>());
    MoveButton* best = nullptr;
    float bestAngle = 360.0f;
    for (MoveButton* b : MoveButtons()) {
      const float angle = DegreesBetween(Centre(*b) - panel, want);
      if (angle < bestAngle) {
        bestAngle = angle;
        best = b;
      }
    }
    EXPECT_LT(bestAngle, 25.0f);
    return best;
  }
  template <class T>
  static T* Find() {
    return FindInLoadedScenes<T>();
  }

  // Closes the card of a stage that shows one, with a tap once it can be closed.
  void CloseTutorialCard() {
    TutorialManager* tutorials = Find<TutorialManager>();
    ASSERT_NE(tutorials->Instance(), nullptr);
    TutorialController* card = tutorials->Instance();
    Tap(Centre(*card));
    EXPECT_FALSE(card->Object().IsDestroying()) << "closed before it was shown";
    ASSERT_GE(FramesUntil([&] { return card->CanClose(); }, 200), 0);
    Tap(Centre(*card));
    ASSERT_GE(FramesUntil([&] { return tutorials->Instance() == nullptr; }, 60), 0);
  }

  // A press in the frame right after play begins is let go again: the buttons turn
  // interactable then, and a held button that changes its interactable flag lets go.
  void UntilPlayAndSettled() {
    ASSERT_GE(FramesUntilState(State::Play, 200), 0);
    Frames(2);
  }

  // Frame numbers (counted from the call) at which the controller set a move.
  std::vector<int> MovesDuring(int frames, const std::function<void(int)>& each = {}) {
    std::vector<int> at;
    int frame = 0;
    Subscription s =
        InputController::CurrentDirection().Subscribe([&](GridPos) { at.push_back(frame); });
    for (frame = 1; frame <= frames; ++frame) {
      if (each) each(frame);
      Frames(1);
    }
    return at;
  }
};

TEST_F(OnscreenControlsTest, TheButtonsAsTheCameraShowsThemPlayStageOneOneToItsClear) {
  std::string error;
  std::optional<GameContent> content = GameContent::Load(GameContent::DefaultStagesFile(), error);
  ASSERT_TRUE(content) << error;
  const std::vector<InputType> answer = content->stages->GetStageData({1, 1, 0})->AnswerInputs;
  ASSERT_FALSE(answer.empty());
  ASSERT_TRUE(BootGame(std::move(*content), {1, 1, 0}));
  CloseTutorialCard();
  UntilPlayAndSettled();

  // Turn the view first, so the buttons no longer sit where they started.
  const glm::vec2 from(270.0f, 300.0f);
  Down(from);
  Frames(1);
  for (int i = 1; i <= 6; ++i) {
    Move(from + glm::vec2(-30.0f * static_cast<float>(i), 10.0f));
    Frames(1);
  }
  Up(from + glm::vec2(-180.0f, 60.0f));
  Frames(1);
  EXPECT_NEAR(Find<MoveButtonRotator>()->Angle(), 330.0f, 1e-2f);

  for (size_t turn = 0; turn < answer.size(); ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    MoveButton* button = ButtonShowing(DirectionOf(answer[turn]));
    ASSERT_NE(button, nullptr);
    const glm::vec2 at = Centre(*button);
    Down(at);
    Frames(2);  // the press, then the controller reads it
    Up(at);
    ASSERT_TRUE(InputRouter::IsActionDoing()) << "the press was not taken as a move";
    ASSERT_GE(FramesUntil([] { return !InputRouter::IsActionDoing(); }, 300), 0);
    if (turn + 1 < answer.size()) {
      ASSERT_EQ(GameStateHandler::Current(), State::Play);
    }
  }
  const PlayerModel* model = ModelProvider::PlayerModel();
  ASSERT_TRUE(model->IsFusioned());
  GridPos lower = model->OriginalPlayerPos();
  GridPos upper = *model->FusionedPlayerPos();
  if (upper.y < lower.y) std::swap(lower, upper);
  ASSERT_EQ(upper, lower + GridPos(0, 1, 0)) << "not upright";
  ASSERT_EQ(ModelProvider::CachedStageData()->BlockTypeAt(lower - GridPos(0, 1, 0)),
            BlockType::GoalBlock);
  EXPECT_GE(FramesUntilState(State::Cleared, 300), 0);
  // Cleared: the buttons no longer take presses.
  for (MoveButton* b : MoveButtons()) EXPECT_FALSE(b->GetButton()->Interactable());
}

TEST_F(OnscreenControlsTest, APressThatStartsDuringATurnIsIgnoredUntilReleased) {
  ASSERT_TRUE(BootLongFloor());
  UntilPlayAndSettled();
  MoveButton* first = ButtonShowing(Direction::XPlus);
  MoveButton* held = ButtonShowing(Direction::XMinus);
  ASSERT_NE(dynamic_cast<UiImage*>(held->GetButton()->TargetGraphic()), nullptr);
  const auto released = dynamic_cast<UiImage*>(held->GetButton()->TargetGraphic())->GetSprite();

  Down(Centre(*first), 2);
  Frames(2);
  Up(Centre(*first), 2);
  ASSERT_TRUE(InputRouter::IsActionDoing());
  Frames(3);
  // Pressed in the middle of the turn and held on past its end.
  Down(Centre(*held));
  Frames(1);
  EXPECT_FALSE(held->IsPressing());
  EXPECT_EQ(dynamic_cast<UiImage*>(held->GetButton()->TargetGraphic())->GetSprite(), released);
  ASSERT_GE(FramesUntil([] { return !InputRouter::IsActionDoing(); }, 300), 0);
  const GridPos before = ModelProvider::PlayerModel()->OriginalPlayerPos();
  Frames(40);
  EXPECT_FALSE(InputRouter::IsActionDoing()) << "the held press started a turn";
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), before);
  Up(Centre(*held));
  Frames(1);

  // Pressed again after the turn: it counts.
  Down(Centre(*held));
  Frames(1);
  EXPECT_TRUE(held->IsPressing());
  EXPECT_NE(dynamic_cast<UiImage*>(held->GetButton()->TargetGraphic())->GetSprite(), released);
  Frames(1);
  EXPECT_TRUE(InputRouter::IsActionDoing());
  Up(Centre(*held));
  Frames(1);
  EXPECT_FALSE(held->IsPressing());
  EXPECT_EQ(dynamic_cast<UiImage*>(held->GetButton()->TargetGraphic())->GetSprite(), released);
}

TEST_F(OnscreenControlsTest, AHeldButtonRepeatsWithTheInputRhythm) {
  ASSERT_TRUE(BootLongFloor());
  UntilPlayAndSettled();
  const glm::vec2 at = Centre(*ButtonShowing(Direction::XPlus));
  const std::vector<int> moves = MovesDuring(40, [&](int frame) {
    if (frame == 1) Down(at);
  });
  // The press lands in frame 1 and is read in frame 2; then waits of 0.3 s, 0.1 s and
  // 0.05 s, each a counted wait and the emitting frame.
  EXPECT_EQ(moves, (std::vector<int>{2, 21, 28, 32, 36, 40}));
  Up(at);
  Frames(1);
}

TEST_F(OnscreenControlsTest, KeysAndButtonsPlayTogetherAndHeldTogetherMakeOneMove) {
  ASSERT_TRUE(BootLongFloor());
  UntilPlayAndSettled();
  const GridPos start = ModelProvider::PlayerModel()->OriginalPlayerPos();
  Tap(Key::Right);
  ASSERT_TRUE(InputRouter::IsActionDoing()) << "the keyboard does not play";
  ASSERT_GE(FramesUntil([] { return !InputRouter::IsActionDoing(); }, 300), 0);
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos().x, start.x + 1);

  // A button and a key held in the same frame: one move, the button's.
  Frames(40);  // back at rest
  const glm::vec2 at = Centre(*ButtonShowing(Direction::ZPlus));
  std::vector<GridPos> set;
  Subscription s =
      InputController::CurrentDirection().Subscribe([&](GridPos d) { set.push_back(d); });
  Down(at);
  Frames(1);  // the button is held from here on
  KeyDown(Key::Right);
  Frames(1);
  Up(at);
  KeyUp(Key::Right);
  Frames(3);
  EXPECT_EQ(set, (std::vector<GridPos>{Direction::ZPlus}));
}

TEST_F(OnscreenControlsTest, DraggingHalfTheWindowLeftTurnsTheViewAndThePanelByMinus45) {
  ASSERT_TRUE(BootLongFloor());
  UntilPlayAndSettled();
  MoveButtonRotator* panel = Find<MoveButtonRotator>();
  Transform& rig = Find<CameraMover>()->GetTransform();
  EXPECT_NEAR(panel->Angle(), 0.0f, 1e-3f);

  // On the stage area, away from every button; 540 pixels wide.
  const glm::vec2 from(400.0f, 350.0f);
  Down(from);
  Frames(1);
  for (int i = 1; i <= 9; ++i) {
    Move(from + glm::vec2(-30.0f * static_cast<float>(i), 0.0f));
    Frames(1);
  }
  EXPECT_NEAR(panel->Angle(), 315.0f, 1e-2f);
  EXPECT_NEAR(rig.EulerAngles().y, 315.0f, 1e-2f);
  Up(from - glm::vec2(270.0f, 0.0f));
  Frames(1);
  // Every arrow still points the way the camera now shows its direction.
  const glm::vec2 centre = Centre(*panel);
  const std::array<GridPos, 4> directions{Direction::XPlus, Direction::XMinus, Direction::ZPlus,
                                          Direction::ZMinus};
  for (MoveButton* b : MoveButtons()) {
    const std::string& name = b->Object().Name();
    const size_t i = name == "MoveButtonXPlus"    ? 0
                     : name == "MoveButtonXMinus" ? 1
                     : name == "MoveButtonZPlus"  ? 2
                                                  : 3;
    EXPECT_LT(DegreesBetween(Centre(*b) - centre, ScreenDirection(directions[i])), 25.0f) << name;
  }
  // A new stage stands both upright again.
  GameStateHandler::OnRetry();
  ASSERT_GE(FramesUntilState(State::Initialize, 10), 0);
  EXPECT_NEAR(panel->Angle(), 0.0f, 1e-3f);
  EXPECT_NEAR(rig.EulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(OnscreenControlsTest, TheUiFadesWithTheStatesAndSettingsAndUndoFollowThem) {
  ASSERT_TRUE(BootLongFloor());
  CanvasGroup* ui = Find<UIFadeController>()->Group();
  UndoButton* undo = Find<UndoButton>();
  Button* settings = nullptr;
  for (Button* b : Find<UIFadeController>()->Object().GetComponentsInChildren<Button>()) {
    if (b->Object().Name() == "SettingButton") settings = b;
  }
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(ui->alpha, 0.0f);
  EXPECT_FALSE(settings->Interactable());
  ASSERT_GE(FramesUntilState(State::Play, 200), 0);
  Frames(25);
  EXPECT_FLOAT_EQ(ui->alpha, 1.0f);
  EXPECT_TRUE(settings->Interactable());
  EXPECT_FALSE(undo->GetButton()->Interactable()) << "nothing to undo yet";

  Tap(Key::Right);
  ASSERT_GE(FramesUntil([] { return !InputRouter::IsActionDoing(); }, 300), 0);
  ASSERT_TRUE(undo->GetButton()->Interactable());
  const GridPos moved = ModelProvider::PlayerModel()->OriginalPlayerPos();
  Down(Centre(*undo));
  Frames(2);
  Up(Centre(*undo));
  ASSERT_GE(FramesUntil([] { return !InputRouter::IsActionDoing(); }, 300), 0);
  EXPECT_NE(ModelProvider::PlayerModel()->OriginalPlayerPos(), moved) << "undo did not undo";

  // The settings button opens the panel, whose retry reloads once the panel has gone.
  Frames(40);  // past the guard of the undo press
  Tap(Centre(*settings));
  GameSettingCanvasController* panel = Find<GameUIController>()->Instance();
  ASSERT_NE(panel, nullptr);
  Frames(40);
  int retries = 0;
  Subscription s = GameStateHandler::OnRetryEvent().Subscribe([&] { ++retries; });
  Tap(Centre(*panel->Object().GetComponentInChildren<ButtonFiller>()));
  ASSERT_GE(FramesUntilState(State::Initialize, 60), 0);
  EXPECT_EQ(retries, 1);
  EXPECT_EQ(ui->alpha, 0.0f);
  EXPECT_FALSE(settings->Interactable());
}

struct KeyCase {
  float turn;  // the camera's turn, degrees
  Key key;
  GridPos expected;
};

// Arrow keys on screen, y down.
glm::vec2 ArrowOf(Key key) {
  switch (key) {
    case Key::Right:
      return {1, 0};
    case Key::Left:
      return {-1, 0};
    case Key::Up:
      return {0, -1};
    default:
      return {0, 1};
  }
}

TEST_F(OnscreenControlsTest, ArrowKeysMoveTheWayTheNearestButtonPointsWhateverTheTurn) {
  ASSERT_TRUE(BootLongFloor());
  UntilPlayAndSettled();
  MoveButtonRotator* panel = Find<MoveButtonRotator>();
  Transform& rig = Find<CameraMover>()->GetTransform();
  PCInputListener* keys = Find<PCInputListener>();
  ASSERT_NE(keys, nullptr);
  using D = Direction;
  const KeyCase cases[] = {
      // Exactly between two buttons: the smaller turn wins, so the unturned view keeps the
      // key table.
      {.turn = 0, .key = Key::Right, .expected = D::XPlus},
      {.turn = 0, .key = Key::Left, .expected = D::XMinus},
      {.turn = 0, .key = Key::Up, .expected = D::ZPlus},
      {.turn = 0, .key = Key::Down, .expected = D::ZMinus},
      {.turn = 90, .key = Key::Right, .expected = D::ZMinus},
      {.turn = 90, .key = Key::Up, .expected = D::XPlus},
      {.turn = 90, .key = Key::Left, .expected = D::ZPlus},
      {.turn = 90, .key = Key::Down, .expected = D::XMinus},
      {.turn = 180, .key = Key::Right, .expected = D::XMinus},
      {.turn = 180, .key = Key::Up, .expected = D::ZMinus},
      {.turn = 180, .key = Key::Left, .expected = D::XPlus},
      {.turn = 180, .key = Key::Down, .expected = D::ZPlus},
      {.turn = 270, .key = Key::Right, .expected = D::ZPlus},
      {.turn = 270, .key = Key::Up, .expected = D::XMinus},
      {.turn = 270, .key = Key::Left, .expected = D::ZMinus},
      {.turn = 270, .key = Key::Down, .expected = D::XPlus},
      // In between, one button is nearest.
      {.turn = 30, .key = Key::Right, .expected = D::ZMinus},
      {.turn = 60, .key = Key::Up, .expected = D::XPlus},
      {.turn = 135, .key = Key::Left, .expected = D::XPlus},
      {.turn = 200, .key = Key::Down, .expected = D::XPlus},
      {.turn = 315, .key = Key::Right, .expected = D::XPlus},
      {.turn = 330, .key = Key::Up, .expected = D::ZPlus},
      {.turn = -100, .key = Key::Left, .expected = D::ZMinus},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE("turn " + std::to_string(c.turn) + ", key " +
                 std::to_string(static_cast<int>(c.key)));
    rig.SetRotation(EulerToQuat({0.0f, c.turn, 0.0f}));
    panel->Rotate(QuatToEuler(rig.Rotation()).y);
    KeyDown(c.key);
    Frames(1);
    const GridPos moved = keys->GetMoveInput();
    KeyUp(c.key);
    Frames(1);
    EXPECT_EQ(moved, c.expected);
    // Off the ties, the button nearest the key's arrow on screen shows the same way.
    if (std::fmod(c.turn + 360.0f, 90.0f) != 0.0f) {
      const glm::vec2 centre = Centre(*panel);
      MoveButton* nearest = nullptr;
      float nearestAngle = 360.0f;
      for (MoveButton* b : MoveButtons()) {
        const float angle = DegreesBetween(Centre(*b) - centre, ArrowOf(c.key));
        if (angle < nearestAngle) {
          nearestAngle = angle;
          nearest = b;
        }
      }
      EXPECT_EQ(nearest, ButtonShowing(c.expected));
    }
  }
  // A key moves the body that way for real, and W, A, S, D do as the arrows. (The keys
  // above played too: start the stage again.)
  GameStateHandler::OnRetry();
  UntilPlayAndSettled();
  rig.SetRotation(EulerToQuat({0.0f, 90.0f, 0.0f}));
  panel->Rotate(90.0f);
  const GridPos start = ModelProvider::PlayerModel()->OriginalPlayerPos();
  Tap(Key::W);
  Frames(1);
  ASSERT_TRUE(InputRouter::IsActionDoing());
  ASSERT_GE(FramesUntil([] { return !InputRouter::IsActionDoing(); }, 300), 0);
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), start + Direction::XPlus);
}

TEST_F(OnscreenControlsTest, APressAndReleaseWithinOneFrameCountsOnceForEveryInputKind) {
  ASSERT_TRUE(BootLongFloor());
  UntilPlayAndSettled();
  const glm::vec2 button = Centre(*ButtonShowing(Direction::XPlus));
  struct TapCase {
    const char* name;
    std::function<void()> tap;
  };
  const TapCase cases[] = {
      {.name = "key", .tap = [&] { engine().GetInput().InjectKeyTap(Key::Right); }},
      {.name = "mouse",
       .tap =
           [&] {
             Down(button, 0);
             Up(button, 0);
           }},
      {.name = "touch",
       .tap =
           [&] {
             Down(button, 3);
             Up(button, 3);
           }},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Frames(40);  // at rest
    const std::vector<int> moves = MovesDuring(10, [&](int frame) {
      if (frame == 1) c.tap();
    });
    EXPECT_EQ(moves.size(), 1u);
    ASSERT_GE(FramesUntil([] { return !InputRouter::IsActionDoing(); }, 300), 0);
  }
  // The undo button too: one quick click takes back one step.
  Frames(40);
  const int before = UndoManager::StepCount();
  ASSERT_EQ(before, 3);
  const glm::vec2 undo = Centre(*Find<UndoButton>());
  Down(undo, 0);
  Up(undo, 0);
  Frames(10);
  EXPECT_EQ(UndoManager::StepCount(), before - 1);
}

}  // namespace
}  // namespace tw

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_hud_builder.h"
#include "app/hud_layout.h"
#include "app/templates/game_setting_template.h"
#include "common/services/localization/localize_manager.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/gl_support.h"
#include "engine/render/image.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/flow/camera_mover.h"
#include "game/flow/hint_message_view.h"
#include "game/flow/tutorial_controller.h"
#include "game/flow/tutorial_manager.h"
#include "game/input/move_button.h"
#include "game/input/undo_button.h"
#include "game/input/view_directions.h"
#include "game/model/block_base_controller.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

using State = GameStateHandler::GameState;
using Language = LocalizeManager::Language;

// Every shape of screen a player brings, by its window's pixels.
struct Shape {
  const char* name;
  glm::ivec2 window;
};
const Shape SHAPES[] = {
    {.name = "Phone9x22", .window = {432, 1056}},
    {.name = "SmallPhone9x22", .window = {360, 880}},
    {.name = "Phone9x16", .window = {540, 960}},
    {.name = "Tablet3x4", .window = {768, 1024}},
    {.name = "Square", .window = {720, 720}},
    {.name = "NearSquareTall", .window = {720, 760}},
    {.name = "NearSquareWide", .window = {760, 720}},
    {.name = "Tablet4x3", .window = {1024, 768}},
    {.name = "Desktop16x9", .window = {960, 540}},
    {.name = "LargeDesktop16x9", .window = {1280, 720}},
    {.name = "PhoneTurned22x9", .window = {1056, 432}},
};
std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) {
  return info.param.name;
}

// The game canvas (default reference, half width, half height) on that window.
glm::vec2 CanvasSizeOf(glm::ivec2 window) {
  const glm::vec2 w(window);
  return w / Canvas::ComputeScaleFactor(w, Canvas::DEFAULT_REFERENCE_RESOLUTION, 0.5f);
}

bool Overlap(const UiRect& a, const UiRect& b) {
  return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

bool Inside(const UiRect& r, glm::vec2 size) {
  return r.min.x >= 0.0f && r.min.y >= 0.0f && r.Max().x <= size.x && r.Max().y <= size.y;
}

// A move button of the panel turned by `turn` degrees: the square's corners.
std::array<glm::vec2, 4> TurnedMoveButton(glm::vec2 panelCenter, float angle, float turn) {
  const float a = glm::radians(angle + turn);
  const float t = glm::radians(turn);
  const glm::vec2 center =
      panelCenter + HudLayout::MOVE_BUTTON_RADIUS * glm::vec2(std::cos(a), std::sin(a));
  const glm::vec2 u = glm::vec2(std::cos(t), std::sin(t)) * (UiArt::MOVE_BUTTON_SIZE * 0.5f);
  const glm::vec2 v(-u.y, u.x);
  return {center - u - v, center + u - v, center + u + v, center - u + v};
}

// Separating axes: the rect's two and the square's two.
bool Overlap(const std::array<glm::vec2, 4>& square, const UiRect& r) {
  const std::array<glm::vec2, 4> box{r.min, glm::vec2(r.Max().x, r.min.y), r.Max(),
                                     glm::vec2(r.min.x, r.Max().y)};
  const glm::vec2 edge = square[1] - square[0];
  for (glm::vec2 axis :
       {glm::vec2(1.0f, 0.0f), glm::vec2(0.0f, 1.0f), edge, glm::vec2(-edge.y, edge.x)}) {
    float aMin = INFINITY, aMax = -INFINITY, bMin = INFINITY, bMax = -INFINITY;
    for (glm::vec2 p : square) {
      aMin = std::min(aMin, glm::dot(p, axis));
      aMax = std::max(aMax, glm::dot(p, axis));
    }
    for (glm::vec2 p : box) {
      bMin = std::min(bMin, glm::dot(p, axis));
      bMax = std::max(bMax, glm::dot(p, axis));
    }
    if (aMax <= bMin || bMax <= aMin) return false;
  }
  return true;
}

using NamedRects = std::vector<std::pair<std::string, UiRect>>;

// The pieces shown together while playing, and the upright move buttons.
NamedRects PiecesOf(const HudLayout::Rects& r) {
  NamedRects pieces{{"move count", r.moveCount},
                    {"header", r.header},
                    {"settings", r.settings},
                    {"undo", r.undo},
                    {"hint", r.hint},
                    {"hint message", r.hintMessage},
                    {"game-over message", r.gameOverMessage}};
  for (size_t i = 0; i < MOVE_BUTTON_ANGLES.size(); ++i) {
    pieces.push_back({"move button " + std::to_string(i),
                      HudLayout::UprightMoveButton(r.panelCenter, MOVE_BUTTON_ANGLES[i])});
  }
  return pieces;
}

const glm::vec2 CARD_SIZE{TutorialController::IMAGE_WIDTH, TutorialController::IMAGE_HEIGHT};

// The layout alone, on every shape: fast, and it names the shape and the pieces it breaks.
class HudShapeTest : public ::testing::TestWithParam<Shape> {
 protected:
  glm::vec2 Size() const { return CanvasSizeOf(GetParam().window); }
  HudLayout::Rects Layout() const {
    return HudLayout::Compute(Size(), CARD_SIZE, GameSettingTemplate::CONTENT_SIZE);
  }
};

TEST_P(HudShapeTest, EveryPieceIsOnScreenAndNoneCoversAnother) {
  const glm::vec2 size = Size();
  const NamedRects pieces = PiecesOf(Layout());
  for (size_t i = 0; i < pieces.size(); ++i) {
    const auto& [name, r] = pieces[i];
    EXPECT_TRUE(Inside(r, size)) << name << " at " << r.min.x << "," << r.min.y << " size "
                                 << r.size.x << "x" << r.size.y << " on " << size.x << "x"
                                 << size.y;
    for (size_t j = i + 1; j < pieces.size(); ++j) {
      EXPECT_FALSE(Overlap(r, pieces[j].second)) << name << " and " << pieces[j].first;
    }
  }
}

// The camera turns the panel to any angle while playing; its buttons must then still stay
// off the other controls and on screen. The game-over line is left out: it shows only while
// the move buttons are disabled, and it clears them upright.
TEST_P(HudShapeTest, TheTurnedPanelsButtonsStayOnScreenAndOffTheOtherControls) {
  const glm::vec2 size = Size();
  const HudLayout::Rects r = Layout();
  const NamedRects others{{"move count", r.moveCount},
                          {"header", r.header},
                          {"settings", r.settings},
                          {"undo", r.undo},
                          {"hint", r.hint},
                          {"hint message", r.hintMessage}};
  for (int turn = 0; turn < 360; turn += 3) {
    for (size_t i = 0; i < MOVE_BUTTON_ANGLES.size(); ++i) {
      const auto square =
          TurnedMoveButton(r.panelCenter, MOVE_BUTTON_ANGLES[i], static_cast<float>(turn));
      for (glm::vec2 p : square) {
        EXPECT_TRUE(p.x >= 0.0f && p.y >= 0.0f && p.x <= size.x && p.y <= size.y)
            << "move button " << i << " turned " << turn;
      }
      for (const auto& [name, other] : others) {
        EXPECT_FALSE(Overlap(square, other))
            << "move button " << i << " turned " << turn << " and " << name;
      }
    }
  }
}

// The stage is framed in the room the controls leave: the room is on screen and clear of
// every control (the panel turned any way too), and it is framed as on the reference 9:16
// screen, where nothing moves, while a narrower phone keeps the stage's share of its width.
TEST_P(HudShapeTest, TheStagesRoomIsClearOfTheControlsAndFramedLikeTheReference) {
  const glm::vec2 size = Size();
  const HudLayout::Rects r = Layout();
  EXPECT_TRUE(Inside(r.stage, size));
  EXPECT_GT(r.stage.size.x, 0.0f);
  EXPECT_GT(r.stage.size.y, 0.0f);
  for (const auto& [name, piece] : PiecesOf(r)) {
    if (name == "hint message") continue;  // shown only when stuck, over the stage's top
    EXPECT_FALSE(Overlap(r.stage, piece)) << name;
  }
  for (int turn = 0; turn < 360; turn += 3) {
    for (float angle : MOVE_BUTTON_ANGLES) {
      EXPECT_FALSE(
          Overlap(TurnedMoveButton(r.panelCenter, angle, static_cast<float>(turn)), r.stage))
          << "move button at " << angle << " turned " << turn;
    }
  }
  // What the room shows: the reference room's content, scaled by the same factor both ways
  // and centred in this room.
  const HudLayout::Rects home = HudLayout::Compute(Canvas::DEFAULT_REFERENCE_RESOLUTION, CARD_SIZE,
                                                   GameSettingTemplate::CONTENT_SIZE);
  const float zoom = (size.y / Canvas::DEFAULT_REFERENCE_RESOLUTION.y) / r.framing.sizeFactor;
  const glm::vec2 shown = home.stage.size * zoom;
  EXPECT_LE(shown.x, r.stage.size.x + 0.5f);
  EXPECT_LE(shown.y, r.stage.size.y + 0.5f);
  const glm::vec2 center =
      size * 0.5f + r.framing.shift * (size.y * 0.5f) +
      (home.stage.Center() - Canvas::DEFAULT_REFERENCE_RESOLUTION * 0.5f) * zoom;
  EXPECT_NEAR(center.x, r.stage.Center().x, 0.5f);
  EXPECT_NEAR(center.y, r.stage.Center().y, 0.5f);
  const float aspect =
      static_cast<float>(GetParam().window.x) / static_cast<float>(GetParam().window.y);
  if (aspect <= CameraMover::REFERENCE_ASPECT + 1e-3f) {
    EXPECT_NEAR(r.framing.sizeFactor, CameraMover::ShapeFactor(aspect), 1e-3f);
  }
  if (GetParam().window == glm::ivec2(540, 960)) {
    EXPECT_FLOAT_EQ(r.framing.sizeFactor, 1.0f);
    EXPECT_NEAR(glm::length(r.framing.shift), 0.0f, 1e-5f);
  }
}

// Nothing is made to fit by shrinking what a finger presses: the buttons keep their size on
// a 9:16 phone, and the settings panel keeps its on portrait phones and tablets.
TEST_P(HudShapeTest, TouchTargetsKeepTheirSizeAndTheCardAndPanelFit) {
  const glm::vec2 size = Size();
  const HudLayout::Rects r = Layout();
  const HudLayout::Rects reference =
      HudLayout::Compute(CanvasSizeOf({540, 960}), CARD_SIZE, GameSettingTemplate::CONTENT_SIZE);
  EXPECT_EQ(r.undo.size, reference.undo.size);
  EXPECT_EQ(r.hint.size, reference.hint.size);
  EXPECT_EQ(r.settings.size, reference.settings.size);
  for (auto [what, content, scale] :
       {std::tuple{"card", CARD_SIZE, r.cardScale},
        std::tuple{"settings", GameSettingTemplate::CONTENT_SIZE, r.settingsScale}}) {
    EXPECT_LE(content.x * scale, size.x) << what;
    EXPECT_LE(content.y * scale, size.y) << what;
  }
  const glm::ivec2 window = GetParam().window;
  if (window.y * 3 >= window.x * 4) {
    EXPECT_EQ(r.settingsScale, 1.0f) << "a portrait phone or tablet";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudShapeTest, ::testing::ValuesIn(SHAPES), ShapeName);

// The real game scene drawn into a real (offscreen) window, tall and wide. Set
// TW_HUD_SHOTS to a folder to keep the pictures.
class HudLayoutTest : public test::GameTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    gl = std::make_unique<test::OffscreenGl>(GetParam().window);
    ASSERT_TRUE(gl->Ready()) << "no offscreen GL context";
  }
  void TearDown() override {
    GameTest::TearDown();
    gl.reset();
  }

  void Shoot(const std::string& what) {
    gl->Renderer().Draw();
    const Image image = gl->Renderer().Capture();
    ASSERT_FALSE(image.Empty());
    if (const char* dir = std::getenv("TW_HUD_SHOTS")) {
      const glm::ivec2 size = GetParam().window;
      WritePng(std::filesystem::path(dir) /
                   (what + "_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png"),
               image);
    }
  }

  static UiRect ScreenRectOf(const Component& c) {
    return c.Object().GetComponent<RectTransform>()->ScreenRect();
  }
  // The game on a stage of the shipped catalogue.
  bool BootShippedStage(IdSet stage) {
    std::string error;
    std::optional<GameContent> content = GameContent::Load(GameContent::DefaultStagesFile(), error);
    EXPECT_TRUE(content) << error;
    return content && BootGame(std::move(*content), stage);
  }

  // In play there, the UI faded in.
  bool PlayShippedStage(IdSet stage) {
    if (!BootShippedStage(stage) || FramesUntilState(State::Play, 300) < 0) return false;
    Frames(30);
    return true;
  }

  // Whether the text's lines fit its rect, as laid out now.
  static void ExpectFits(Text& text, const std::string& what) {
    const TextLayout& laid = text.Layout();
    ASSERT_FALSE(laid.lines.empty()) << what << ": nothing laid out";
    const glm::vec2 room = text.GetComponent<RectTransform>()->Size();
    EXPECT_LE(laid.size.x, room.x + 0.5f) << what << ": \"" << text.GetText() << "\"";
    EXPECT_LE(laid.size.y, room.y + 0.5f) << what << ": \"" << text.GetText() << "\"";
  }
  static Text& TextIn(SceneObject& plate) {
    Text* text = plate.GetComponentInChildren<Text>();
    EXPECT_NE(text, nullptr) << plate.Name();
    return *text;
  }

  // The object of that name below the game canvas.
  static SceneObject* Named(Transform& root, const std::string& name) {
    if (root.Object().Name() == name) return &root.Object();
    for (Transform* child : root.Children()) {
      if (SceneObject* found = Named(*child, name)) return found;
    }
    return nullptr;
  }

  std::unique_ptr<test::OffscreenGl> gl;
};

TEST_P(HudLayoutTest, EveryControlIsOnScreenAndNoneCoversAnother) {
  ASSERT_TRUE(BootShippedStage({1, 1, 0}));
  auto* tutorials = Find<TutorialManager>();
  ASSERT_NE(tutorials, nullptr);
  ASSERT_NE(tutorials->Instance(), nullptr) << "1-1 has a card";
  ASSERT_GE(FramesUntil([&] { return tutorials->Instance()->CanClose(); }, 300), 0);
  // The card fits the window, whatever its shape.
  const glm::vec2 window(GetParam().window);
  const UiRect card = ScreenRectOf(*tutorials->Instance()->TutorialImage());
  EXPECT_GE(card.min.x, 0.0f);
  EXPECT_GE(card.min.y, 0.0f);
  EXPECT_LE(card.Max().x, window.x);
  EXPECT_LE(card.Max().y, window.y);
  Shoot("hud_card");
  tutorials->Instance()->OnClose();
  ASSERT_GE(FramesUntilState(State::Play, 300), 0);
  Frames(30);  // the UI fades in
  Shoot("hud");

  std::vector<std::pair<std::string, UiRect>> controls;
  auto* layout = Find<HudLayout>();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->IsWide(), window.x > window.y);
  EXPECT_EQ(layout->GetComponent<Canvas>()->Size(), CanvasSizeOf(GetParam().window))
      << "the table above sees the game's own canvas";
  Transform& canvas = layout->GetTransform();
  for (auto* b : canvas.Object().GetComponentsInChildren<MoveButton>()) {
    controls.push_back({b->Object().Name(), ScreenRectOf(*b)});
  }
  ASSERT_EQ(controls.size(), 4u);
  controls.push_back({"undo", ScreenRectOf(*Find<UndoButton>())});
  SceneObject* retry = Named(canvas, "SettingButton");
  SceneObject* header = Named(canvas, "Header");
  SceneObject* moveCount = Named(canvas, "MoveCount");
  ASSERT_TRUE(retry && header && moveCount);
  controls.push_back({"settings", retry->GetComponent<RectTransform>()->ScreenRect()});
  controls.push_back({"header", header->GetComponent<RectTransform>()->ScreenRect()});
  SceneObject* hint = Named(canvas, "HintButton");
  SceneObject* hintMessage = Named(canvas, "HintMessage");
  ASSERT_TRUE(hint && hintMessage);
  controls.push_back({"hint", hint->GetComponent<RectTransform>()->ScreenRect()});
  controls.push_back({"hint message", hintMessage->GetComponent<RectTransform>()->ScreenRect()});
  controls.push_back({"move count", moveCount->GetComponent<RectTransform>()->ScreenRect()});
  SceneObject* gameOver = Named(canvas, "GameOverMessage");
  ASSERT_NE(gameOver, nullptr);
  controls.push_back({"game-over message", gameOver->GetComponent<RectTransform>()->ScreenRect()});
  for (size_t i = 0; i < controls.size(); ++i) {
    const auto& [name, r] = controls[i];
    EXPECT_GE(r.min.x, 0.0f) << name;
    EXPECT_GE(r.min.y, 0.0f) << name;
    EXPECT_LE(r.Max().x, window.x) << name;
    EXPECT_LE(r.Max().y, window.y) << name;
    for (size_t j = i + 1; j < controls.size(); ++j) {
      EXPECT_FALSE(Overlap(r, controls[j].second)) << name << " and " << controls[j].first;
    }
  }
}

// The stage as drawn: no block of 1-2 stands under a control, on any shape. The blocks'
// centres are projected through the game's own camera.
TEST_P(HudLayoutTest, NoControlCoversTheStage) {
  ASSERT_TRUE(PlayShippedStage({1, 2, 0}));
  Shoot("hud_stage");
  Transform& canvas = Find<HudLayout>()->GetTransform();
  NamedRects controls;
  for (auto* b : canvas.Object().GetComponentsInChildren<MoveButton>()) {
    controls.push_back({b->Object().Name(), ScreenRectOf(*b)});
  }
  for (const char* name :
       {"UndoButton", "HintButton", "SettingButton", "Header", "MoveCount", "GameOverMessage"}) {
    SceneObject* o = Named(canvas, name);
    ASSERT_NE(o, nullptr) << name;
    controls.push_back({name, o->GetComponent<RectTransform>()->ScreenRect()});
  }
  const Camera* camera = Find<CameraMover>()->Cam();
  ASSERT_NE(camera, nullptr);
  int blocks = 0;
  for (SceneObject* root : Engine::I().GetWorld().ActiveScene().Roots()) {
    for (BlockBaseController* block : root->GetComponentsInChildren<BlockBaseController>()) {
      const glm::vec3 at = camera->WorldToScreenPoint(block->GetTransform().Position());
      ++blocks;
      for (const auto& [name, r] : controls) {
        EXPECT_FALSE(r.Contains(glm::vec2(at)))
            << name << " covers the block at " << block->GetTransform().Position().x << ","
            << block->GetTransform().Position().y << "," << block->GetTransform().Position().z;
      }
    }
  }
  EXPECT_GT(blocks, 10);
}

// Each plate holds its words in both languages: the hint's three lines, the game-over
// line, the move count and the stage number.
TEST_P(HudLayoutTest, EveryPlateHoldsItsTextInBothLanguages) {
  ASSERT_TRUE(BootShippedStage({1, 12, 0}));
  ASSERT_GE(FramesUntilState(State::Play, 300), 0);
  Transform& canvas = Find<HudLayout>()->GetTransform();
  auto* hint = Find<HintMessageView>();
  ASSERT_NE(hint, nullptr);
  for (Language language : {Language::Ja, Language::En}) {
    LocalizeManager::SetLanguage(language);
    const std::string in = language == Language::Ja ? " (Ja)" : " (En)";
    for (int undos : {0, 1, 12}) {
      hint->Show(undos, false);
      ExpectFits(TextIn(hint->Object()), "hint message, " + std::to_string(undos) + " undos" + in);
    }
    for (const char* name : {"GameOverMessage", "MoveCount", "Header"}) {
      SceneObject* plate = Named(canvas, name);
      ASSERT_NE(plate, nullptr) << name;
      ExpectFits(TextIn(*plate), name + in);
    }
  }
}

// The top row (move count, stage number, settings) also on the narrowest canvas a phone
// gives, a 9:22 one's.
class HudTopRowTest : public HudLayoutTest {};

TEST_P(HudTopRowTest, TheMoveCountSitsInTheTopRowClearOfTheStageNumberAndTheSettings) {
  ASSERT_TRUE(PlayShippedStage({1, 12, 0}));
  Shoot("hud_top_row");
  Transform& canvas = Find<HudLayout>()->GetTransform();
  const glm::vec2 window(GetParam().window);
  std::vector<std::pair<std::string, UiRect>> row;
  for (const char* name : {"MoveCount", "Header", "SettingButton"}) {
    SceneObject* o = Named(canvas, name);
    ASSERT_NE(o, nullptr) << name;
    row.push_back({name, o->GetComponent<RectTransform>()->ScreenRect()});
  }
  for (size_t i = 0; i < row.size(); ++i) {
    const auto& [name, r] = row[i];
    EXPECT_GE(r.min.x, 0.0f) << name;
    EXPECT_GE(r.min.y, 0.0f) << name;
    EXPECT_LE(r.Max().x, window.x) << name;
    for (size_t j = i + 1; j < row.size(); ++j) {
      EXPECT_FALSE(Overlap(r, row[j].second)) << name << " and " << row[j].first;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudTopRowTest, ::testing::ValuesIn(SHAPES), ShapeName);
INSTANTIATE_TEST_SUITE_P(Shapes, HudLayoutTest, ::testing::ValuesIn(SHAPES), ShapeName);

}  // namespace
}  // namespace tw

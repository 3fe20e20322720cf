#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/game_hud_builder.h"
#include "app/hud_layout.h"
#include "engine/render/gl_support.h"
#include "engine/render/image.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/flow/tutorial_controller.h"
#include "game/flow/tutorial_manager.h"
#include "game/input/move_button.h"
#include "game/input/undo_button.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

using State = GameStateHandler::GameState;

// The real game scene drawn into a real (offscreen) window, tall and wide. Set
// TW_HUD_SHOTS to a folder to keep the pictures.
class HudLayoutTest : public test::GameTest, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    gl = std::make_unique<test::OffscreenGl>(GetParam());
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
      const glm::ivec2 size = GetParam();
      WritePng(std::filesystem::path(dir) /
                   (what + "_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png"),
               image);
    }
  }

  static UiRect ScreenRectOf(const Component& c) {
    return c.Object().GetComponent<RectTransform>()->ScreenRect();
  }
  static bool Overlap(const UiRect& a, const UiRect& b) {
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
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
  std::string error;
  std::optional<GameContent> content = GameContent::Load(GameContent::DefaultStagesFile(), error);
  ASSERT_TRUE(content) << error;
  ASSERT_TRUE(BootGame(std::move(*content), {1, 1, 0}));
  auto* tutorials = Find<TutorialManager>();
  ASSERT_NE(tutorials, nullptr);
  ASSERT_NE(tutorials->Instance(), nullptr) << "1-1 has a card";
  ASSERT_GE(FramesUntil([&] { return tutorials->Instance()->CanClose(); }, 300), 0);
  // The card fits the window, whatever its shape.
  const glm::vec2 window(GetParam());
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

// The top row (move count, stage number, settings) also on the narrowest canvas a phone
// gives, a 9:22 one's.
class HudTopRowTest : public HudLayoutTest {};

TEST_P(HudTopRowTest, TheMoveCountSitsInTheTopRowClearOfTheStageNumberAndTheSettings) {
  std::string error;
  std::optional<GameContent> content = GameContent::Load(GameContent::DefaultStagesFile(), error);
  ASSERT_TRUE(content) << error;
  ASSERT_TRUE(BootGame(std::move(*content), {1, 12, 0}));
  ASSERT_GE(FramesUntilState(State::Play, 300), 0);
  Frames(30);
  Shoot("hud_top_row");
  Transform& canvas = Find<HudLayout>()->GetTransform();
  const glm::vec2 window(GetParam());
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

INSTANTIATE_TEST_SUITE_P(Windows, HudTopRowTest,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(960, 540),
                                           glm::ivec2(540, 1320)),
                         [](const auto& info) {
                           if (info.param.y > 2 * info.param.x) return "TallPhone";
                           return info.param.x < info.param.y ? "Tall" : "Wide";
                         });

INSTANTIATE_TEST_SUITE_P(Windows, HudLayoutTest,
                         ::testing::Values(glm::ivec2(540, 960), glm::ivec2(960, 540)),
                         [](const auto& info) {
                           return info.param.x < info.param.y ? "Tall" : "Wide";
                         });

}  // namespace
}  // namespace tw

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/program.h"
#include "common/kit/button_extensions.h"
#include "common/kit/page_scroll_handler.h"
#include "common/services/scene_search.h"
#include "engine/input/input.h"
#include "engine/render/gl_support.h"
#include "engine/render/image.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The gallery in a real 540x960 window (half the reference size: 2 canvas units a pixel),
// driven by injected pointers and keys as a player would.
class KitGalleryTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gl = std::make_unique<test::OffscreenGl>(glm::ivec2{540, 960});
    ASSERT_TRUE(gl->Ready()) << "no offscreen GL context";
    ButtonExtensions::ResetGuard();
    PageScrollHandler::ResetForTests();
    RegisterScenes();
    engine().GetScenes().LoadImmediate("Kit");
    // The guard against repeated presses holds every button for the game's first half second.
    Wait();
    canvas = FindInScene<Canvas>(engine().GetWorld().ActiveScene());
    ASSERT_NE(canvas, nullptr);
  }
  void TearDown() override {
    EngineTest::TearDown();
    PageScrollHandler::ResetForTests();
    gl.reset();
  }
  SceneObject& Find(const std::string& name) {
    Transform* t = canvas->GetTransform().Find(name);
    EXPECT_NE(t, nullptr) << name;
    return t->Object();
  }
  std::string TextOf(const std::string& name) {
    return Find(name).GetComponentInChildren<Text>()->GetText();
  }
  glm::vec2 CentreOf(const std::string& name) {
    return Find(name).GetComponent<RectTransform>()->ScreenRect().Center();
  }
  void Tap(const std::string& name) {
    const glm::vec2 at = CentreOf(name);
    engine().GetInput().InjectPointer(0, at, 0);
    Frames(1);
    engine().GetInput().InjectPointer(0, at, 2);
    Frames(1);
  }
  void Key(tw::Key key) {
    engine().GetInput().InjectKeyTap(key);
    Frames(1);
  }
  std::string Focused() {
    SceneObject* o = EventSystem::Current()->Focus().Focused();
    return o ? o->Name() : "-";
  }
  // Past the guard against repeated presses.
  void Wait() { Frames(70); }
  Image Picture(const std::string& name) {
    gl->Renderer().Draw();
    Image image = gl->Renderer().Capture();
    const fs::path dir = fs::path(TW_TEST_BINARY_DIR) / "kit-gallery";
    fs::create_directories(dir);
    WritePng(dir / (name + ".png"), image);
    return image;
  }

  std::unique_ptr<test::OffscreenGl> gl;
  Canvas* canvas = nullptr;
};

TEST_F(KitGalleryTest, EveryWidgetWorksWithThePointer) {
  Tap("PressButton");
  Wait();
  Tap("PressButton");
  Wait();
  Tap("DisabledButton");
  EXPECT_EQ(TextOf("PressCount"), "押した回数 Presses: 2");
  Tap("ResetButton");
  EXPECT_EQ(TextOf("PressCount"), "押した回数 Presses: 0");

  Tap("NameField");
  auto& field = *Find("NameField").GetComponent<TextInput>();
  ASSERT_TRUE(field.IsFocused());
  engine().GetInput().InjectText("Kit ");
  engine().GetInput().InjectComposition({"ぎゃらりー", 5});
  Frames(1);
  Picture("composing");
  engine().GetInput().InjectText("ギャラリー");
  engine().GetInput().InjectComposition({});
  Frames(1);
  Key(Key::Return);
  EXPECT_EQ(TextOf("Submitted"), "送信 Sent: Kit ギャラリー");

  // A drag along the tiles scrolls them; a press pops a tile out of its mask for a moment.
  auto& tiles = *Find("HorizontalList").GetComponent<ScrollRect>();
  const glm::vec2 from = CentreOf("HorizontalList");
  engine().GetInput().InjectPointer(0, from, 0);
  Frames(1);
  for (int i = 1; i <= 10; ++i) {
    engine().GetInput().InjectPointer(0, from - glm::vec2(10.0f * i, 0), 1);
    Frames(1);
  }
  engine().GetInput().InjectPointer(0, from - glm::vec2(100, 0), 2);
  Frames(60);
  EXPECT_GT(tiles.HorizontalNormalizedPosition(), 0.1f);
  EXPECT_NE(TextOf("HorizontalPosition"), "位置 0.00");
  Graphic* tile = EventSystem::Raycast(from);
  ASSERT_NE(tile, nullptr);
  ASSERT_EQ(tile->Object().Name().rfind("Tile", 0), 0u) << tile->Object().Name();
  Tap(tile->Object().Name());
  EXPECT_FALSE(tile->maskable);
  Frames(40);
  EXPECT_TRUE(tile->maskable);

  Tap("NextPage");
  EXPECT_EQ(PageScrollHandler::CurrentPageIndex().Value(), 1);
  Frames(10);
  EXPECT_EQ(TextOf("PageLabel"), "ページ 2 / 4");
  EXPECT_TRUE(Find("PrevPage").ActiveSelf());
  Picture("pointer");
}

TEST_F(KitGalleryTest, EveryWidgetWorksWithTheKeyboardAlone) {
  Key(Key::Tab);
  EXPECT_EQ(Focused(), "PressButton");
  Key(Key::Return);
  EXPECT_EQ(TextOf("PressCount"), "押した回数 Presses: 1");
  // The disabled button is passed over.
  Key(Key::Tab);
  EXPECT_EQ(Focused(), "ResetButton");
  const Image ring = Picture("focus-ring");
  // The ring's amber band, outside the button's edge.
  const glm::vec2 edge = Find("ResetButton").GetComponent<RectTransform>()->ScreenRect().min;
  const uint8_t* p =
      &ring.rgba[(static_cast<size_t>(edge.y - 7) * ring.width + static_cast<size_t>(edge.x + 40)) *
                 4];
  EXPECT_GT(p[0], 200);
  EXPECT_GT(p[1], 150);
  EXPECT_LT(p[2], 100);

  Key(Key::Down);
  EXPECT_EQ(Focused(), "NameField");
  engine().GetInput().InjectText("かぎ");
  Frames(1);
  Key(Key::Return);
  EXPECT_EQ(TextOf("Submitted"), "送信 Sent: かぎ");
  EXPECT_EQ(Focused(), "-");

  // Left and Right turn the pages wherever the focus is.
  Key(Key::Right);
  Key(Key::Right);
  Key(Key::Left);
  EXPECT_EQ(PageScrollHandler::CurrentPageIndex().Value(), 1);
  Frames(10);
  EXPECT_EQ(TextOf("PageLabel"), "ページ 2 / 4");
  // Backwards from nothing: the page buttons at the bottom.
  engine().GetInput().InjectKeyDown(Key::LeftShift);
  Key(Key::Tab);
  EXPECT_EQ(Focused(), "NextPage");
  engine().GetInput().InjectKeyUp(Key::LeftShift);
  Key(Key::Space);
  EXPECT_EQ(PageScrollHandler::CurrentPageIndex().Value(), 2);
  Frames(10);
  Picture("keyboard");
}

}  // namespace
}  // namespace tw

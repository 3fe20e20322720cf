/*
 * Plays the widget gallery as a player would and checks what it shows. Each test starts from a
 * freshly loaded "Kit" scene in Japanese; Tap and Key put input into the engine and run a frame so
 * the widgets handle it, while ValueOf, TitleOf and Focused read back the visible texts and the
 * focus. The press guard and the page index are static and outlive a scene, so SetUp resets them,
 * and the tests wait out the guard between presses that must both count.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/game_content.h"
#include "app/program.h"
#include "common/kit/button_extensions.h"
#include "common/kit/page_scroll_handler.h"
#include "common/kit/screens/external_site_confirm_dialog.h"
#include "common/kit/widgets/rounded_gauge.h"
#include "common/services/localization/localize_manager.h"
#include "common/services/prefs_manager.h"
#include "common/services/scene_search.h"
#include "common/services_fixture.h"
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

namespace tw {
namespace {

namespace fs = std::filesystem;
using Language = LocalizeManager::Language;

// The gallery in a real 540x960 window (half the reference size: 2 canvas units a pixel)
// on a data folder of its own, driven by injected pointers and keys as a player would.
class KitGalleryTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    gl = std::make_unique<test::OffscreenGl>(glm::ivec2{540, 960});
    // A fatal failure in SetUp skips the test body, but TearDown still runs, so TearDown must not
    // rely on the canvas or the gallery.
    ASSERT_TRUE(gl->Ready()) << "no offscreen GL context";
    std::string error;
    std::optional<GameContent> content = GameContent::Load(GameContent::DefaultStagesFile(), error);
    ASSERT_TRUE(content) << error;
    GameContent::SetCurrent(std::make_shared<const GameContent>(std::move(*content)));
    ButtonExtensions::ResetGuard();
    PageScrollHandler::ResetForTests();
    RegisterScenes();
    engine().GetScenes().LoadImmediate("Kit");
    // The tests compare Japanese titles, so the language is set here and not left to the default.
    LocalizeManager::SetLanguage(Language::Ja);
    // The guard against repeated presses holds every button for the game's first half second.
    Wait();
    canvas = FindInScene<Canvas>(engine().GetWorld().ActiveScene());
    ASSERT_NE(canvas, nullptr);
    gallery = Find("GalleryView").GetComponent<ScrollRect>();
  }
  void TearDown() override {
    PageScrollHandler::ResetForTests();
    ServicesTest::TearDown();
    GameContent::SetCurrent(nullptr);
    // The GL context goes last: it was made before the scene loaded and stays until the base
    // teardown is done.
    gl.reset();
  }
  SceneObject& Find(const std::string& name) {
    Transform* t = canvas->GetTransform().Find(name);
    EXPECT_NE(t, nullptr) << name;
    return t->Object();
  }
  // The value shown beside a caption.
  std::string ValueOf(const std::string& name) {
    // Reads the label under the "Value" child, so a test sees what the player reads and not the
    // counter behind it.
    return Find(name)
        .GetTransform()
        .Find("Value")
        ->Object()
        .GetComponentInChildren<Text>()
        ->GetText();
  }
  std::string TitleOf(const std::string& section) {
    return Find(section)
        .GetTransform()
        .Find("Title")
        ->Object()
        .GetComponentInChildren<Text>()
        ->GetText();
  }
  glm::vec2 CentreOf(const std::string& name) {
    return Find(name).GetComponent<RectTransform>()->ScreenRect().Center();
  }
  // Scrolls the gallery to it, then taps its centre.
  void Tap(const std::string& name) {
    // The centre is read only after the frame that follows the scroll, since scrolling moves the
    // widget on screen. Press and release go in separate frames, so each is handled by an update
    // of its own.
    gallery->Reveal(*Find(name).GetComponent<RectTransform>());
    Frames(1);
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
    // With no focus the name is "-", which a test can compare like any other.
    SceneObject* o = EventSystem::Current()->Focus().Focused();
    return o ? o->Name() : "-";
  }
  // Past the guard against repeated presses.
  void Wait() { Frames(70); }
  Image Picture(const std::string& name) {
    // Draws at once, so the picture shows the state after the last frame run. Only the focus
    // ring's picture is read back by a test; the others are just saved as files.
    gl->Renderer().Draw();
    Image image = gl->Renderer().Capture();
    const fs::path dir = fs::path(TW_TEST_BINARY_DIR) / "kit-gallery";
    fs::create_directories(dir);
    WritePng(dir / (name + ".png"), image);
    return image;
  }

  std::unique_ptr<test::OffscreenGl> gl;
  // Both pointers are borrowed from the loaded scene and found anew for each test.
  Canvas* canvas = nullptr;
  ScrollRect* gallery = nullptr;
};

TEST_F(KitGalleryTest, TheEngineWidgetsWorkWithThePointer) {
  Tap("PressButton");
  Wait();
  Tap("PressButton");
  Wait();
  // The wait before this tap matters: with the guard run out, only the button's being disabled can
  // keep the count at 2.
  Tap("DisabledButton");
  EXPECT_EQ(ValueOf("PressCount"), "2");
  Tap("ResetButton");
  EXPECT_EQ(ValueOf("PressCount"), "0");

  Tap("NameField");
  auto& field = *Find("NameField").GetComponent<TextInput>();
  ASSERT_TRUE(field.IsFocused());
  engine().GetInput().InjectText("Kit ");
  engine().GetInput().InjectComposition({"ぎゃらりー", 5});
  Frames(1);
  Picture("composing");
  // Committing text and then clearing the composition is how an input method ends; the kana being
  // composed must not be left in the submitted value.
  engine().GetInput().InjectText("ギャラリー");
  engine().GetInput().InjectComposition({});
  Frames(1);
  Key(Key::Return);
  EXPECT_EQ(ValueOf("Submitted"), "Kit ギャラリー");

  // A drag along the tiles scrolls them (and the gauge follows); a press pops a tile out of
  // its mask for a moment.
  auto& tiles = *Find("HorizontalList").GetComponent<ScrollRect>();
  // The list must be in view before its centre is taken, or the drag would start at a stale point.
  gallery->Reveal(*tiles.GetComponent<RectTransform>());
  Frames(1);
  const glm::vec2 from = CentreOf("HorizontalList");
  engine().GetInput().InjectPointer(0, from, 0);
  Frames(1);
  // Ten steps of 10 pixels make a drag of 100 pixels, or 200 canvas units, one step a frame.
  // Dragging to the left raises the normalized position.
  for (int i = 1; i <= 10; ++i) {
    engine().GetInput().InjectPointer(0, from - glm::vec2(10.0f * i, 0), 1);
    Frames(1);
  }
  engine().GetInput().InjectPointer(0, from - glm::vec2(100, 0), 2);
  // Gives the list time to settle before its position is compared with the gauge.
  Frames(60);
  EXPECT_GT(tiles.HorizontalNormalizedPosition(), 0.1f);
  EXPECT_NE(ValueOf("HorizontalPosition"), "0.00");
  EXPECT_FLOAT_EQ(Find("Gauge").GetComponent<RoundedGauge>()->Value(),
                  tiles.HorizontalNormalizedPosition());
  // The scroll decides which tile now lies under the starting point, so it is looked up by raycast
  // and not by a fixed name.
  Graphic* tile = EventSystem::Raycast(from);
  ASSERT_NE(tile, nullptr);
  // rfind from position 0 is a starts-with test: "Tile3" gives 0, while "BigTile" gives npos.
  ASSERT_EQ(tile->Object().Name().rfind("Tile", 0), 0u) << tile->Object().Name();
  Tap(tile->Object().Name());
  EXPECT_FALSE(tile->maskable);
  Frames(40);
  EXPECT_TRUE(tile->maskable);

  Tap("NextPage");
  // The index counts from 0 and the label from 1, so index 1 reads "2 / 4". The index is checked
  // straight after the tap, the label a few frames later.
  EXPECT_EQ(PageScrollHandler::CurrentPageIndex().Value(), 1);
  Frames(10);
  EXPECT_EQ(ValueOf("PageLabel"), "2 / 4");
  EXPECT_TRUE(Find("PrevPage").ActiveSelf());
  Picture("pointer");
}

TEST_F(KitGalleryTest, TheKitWidgetsWorkWithThePointer) {
  // The saved value is compared with what it was before the tap, so the test holds whichever way
  // the toggle starts.
  const bool was = PrefsManager::GetBool("KIT_GALLERY_TOGGLE", true);
  Tap("Toggle");
  Frames(20);
  EXPECT_NE(PrefsManager::GetBool("KIT_GALLERY_TOGGLE", true), was);
  Tap("FillButton");
  EXPECT_EQ(ValueOf("FillCount"), "0");  // it fills before it acts
  Frames(20);
  EXPECT_EQ(ValueOf("FillCount"), "1");
  Wait();
  // A link asks first; declined, it opens nothing.
  auto& dialog = *Find("ExternalSiteConfirmDialog").GetComponent<ExternalSiteConfirmDialog>();
  Tap("ExternalSiteUrlButton");
  Frames(2);
  EXPECT_TRUE(dialog.Object().ActiveSelf());
  Picture("dialog");
  // The tap on the link set off the guard, so without this wait the press on the cancel button
  // could be ignored.
  Wait();
  Tap("CancelButton");
  Frames(2);
  EXPECT_FALSE(dialog.Object().ActiveSelf());
  // The credits scroll in a view of their own.
  auto& credits = *Find("CreditsView").GetComponent<ScrollRect>();
  // The window is 960 pixels or 1920 units high, so content above 2000 units cannot fit on one
  // screen and there is something to scroll.
  EXPECT_GT(credits.ContentBounds().size.y, 2000.0f);
  credits.SetVerticalNormalizedPosition(0.5f);
  gallery->Reveal(*credits.GetComponent<RectTransform>());
  Frames(2);
  Picture("credits");
}

TEST_F(KitGalleryTest, EverythingWorksWithTheKeyboardAlone) {
  Key(Key::Tab);
  EXPECT_EQ(Focused(), "JapaneseButton");
  Key(Key::Down);
  EXPECT_EQ(Focused(), "PressButton");
  Key(Key::Return);
  EXPECT_EQ(ValueOf("PressCount"), "1");
  // The disabled button is passed over.
  Key(Key::Tab);
  EXPECT_EQ(Focused(), "ResetButton");
  const Image ring = Picture("focus-ring");
  // The ring's amber band, just outside the button's edge.
  const glm::vec2 edge = Find("ResetButton").GetComponent<RectTransform>()->ScreenRect().min;
  // Row times width plus column, times 4 bytes a pixel. With the corner at (100, 300) the sample
  // is column 140, row 293: (293 * 540 + 140) * 4 = 633440.
  const uint8_t* p =
      &ring.rgba[(static_cast<size_t>(edge.y - 7) * ring.width + static_cast<size_t>(edge.x + 40)) *
                 4];
  // Loose bounds for amber: strong red, fairly strong green, little blue.
  EXPECT_GT(p[0], 200);
  EXPECT_GT(p[1], 150);
  EXPECT_LT(p[2], 100);

  Key(Key::Down);
  EXPECT_EQ(Focused(), "NameField");
  engine().GetInput().InjectText("かぎ");
  Frames(1);
  Key(Key::Return);
  EXPECT_EQ(ValueOf("Submitted"), "かぎ");
  EXPECT_EQ(Focused(), "-");

  // Left and Right turn the pages wherever the focus is.
  Key(Key::Right);
  Key(Key::Right);
  Key(Key::Left);
  EXPECT_EQ(PageScrollHandler::CurrentPageIndex().Value(), 1);
  // Tab goes on down the gallery, scrolling it to show where the focus is.
  for (int i = 0; i < 40 && Focused() != "NextPage"; ++i) Key(Key::Tab);
  ASSERT_EQ(Focused(), "NextPage");
  const glm::vec2 shown = CentreOf("NextPage");
  // A centre within the window's height shows that moving the focus also scrolled the gallery.
  EXPECT_GT(shown.y, 0.0f);
  EXPECT_LT(shown.y, 960.0f);
  Key(Key::Space);
  EXPECT_EQ(PageScrollHandler::CurrentPageIndex().Value(), 2);
  Frames(10);
  EXPECT_EQ(ValueOf("PageLabel"), "3 / 4");
  Picture("keyboard");
}

TEST_F(KitGalleryTest, TheLanguageSwitchesLive) {
  // Position 1 is the top of the gallery and 0 the bottom. Tap scrolls too, so the position is set
  // again before each picture.
  gallery->SetVerticalNormalizedPosition(1.0f);
  Frames(2);
  EXPECT_EQ(TitleOf("Buttons"), "ボタン");
  Picture("ja-top");
  Tap("EnglishButton");
  EXPECT_EQ(LocalizeManager::CurrentLanguage().Value(), Language::En);
  // The title is read from the same scene right after the tap, with no reload in between.
  EXPECT_EQ(TitleOf("Buttons"), "Buttons");
  EXPECT_EQ(
      Find("Toggle").GetTransform().Find("On")->Object().GetComponentInChildren<Text>()->GetText(),
      "ON");
  gallery->SetVerticalNormalizedPosition(1.0f);
  Frames(2);
  Picture("en-top");
  gallery->SetVerticalNormalizedPosition(0.0f);
  Frames(2);
  Picture("en-bottom");
  // Only a few frames have passed since the English button was pressed, too few for the guard to
  // run out.
  Wait();
  Tap("JapaneseButton");
  EXPECT_EQ(TitleOf("Widgets"), "部品");
  gallery->SetVerticalNormalizedPosition(0.0f);
  Frames(2);
  Picture("ja-bottom");
}

}  // namespace
}  // namespace tw

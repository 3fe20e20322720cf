/*
 * Drives the path from a link or app icon to an opened web address with simulated taps. The link
 * button or the icon passes its address to ExternalSiteConfirmDialog, which keeps it until the
 * player confirms or cancels; the test platform records what was opened, and Opened reads it back.
 * The fixture starts with the dialog closed and its two buttons as children, so they come and go
 * with it. A separate test covers the settings canvas, which destroys its own object on close.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/kit/kit_ui_fixture.h"
#include "common/kit/screens/app_icon_view.h"
#include "common/kit/screens/app_icon_view_handler.h"
#include "common/kit/screens/external_site_confirm_dialog.h"
#include "common/kit/screens/external_site_url_button.h"
#include "common/kit/screens/setting_canvas_controller.h"
#include "engine/core/log.h"

namespace tw {
namespace {

constexpr const char* URL = "https://example.com/privacy";
// The link's y of 600 lies beyond the 900x700 dialog, which reaches only 350 from its centre, so
// the open dialog doesn't cover that point.
constexpr glm::vec2 LINK_AT{0.0f, 600.0f};
// With a size of 200 the two buttons span -350 to -150 and 150 to 350, so a tap can hit only one
// of them.
constexpr glm::vec2 CONFIRM_AT{-250.0f, -200.0f};
constexpr glm::vec2 CANCEL_AT{250.0f, -200.0f};

// A link button and the confirmation dialog it opens, pressed with real taps.
class ExternalSiteTest : public test::KitUiTest {
 protected:
  void SetUp() override {
    KitUiTest::SetUp();
    RectTransform& panel = Rect("Dialog", nullptr, {0.0f, 0.0f}, {900.0f, 700.0f});
    Button& confirm = MakeButton("Confirm", CONFIRM_AT, glm::vec2(200.0f), &panel.GetTransform());
    Button& cancel = MakeButton("Cancel", CANCEL_AT, glm::vec2(200.0f), &panel.GetTransform());
    dialog = &panel.Object().AddComponent<ExternalSiteConfirmDialog>(&confirm, &cancel);
    dialog->Close();
  }
  // Taps far enough apart for the button guard.
  void Press(glm::vec2 at) {
    Tap(at);
    Frames(60);
  }
  bool Shown() const { return dialog->Object().ActiveSelf(); }
  const std::vector<std::string>& Opened() const { return platform.OpenedUrls(); }

  ExternalSiteConfirmDialog* dialog = nullptr;
};

TEST_F(ExternalSiteTest, TheLinkAsksFirstAndOnlyConfirmingOpensTheAddress) {
  Button& link = MakeButton("Link", LINK_AT);
  link.Object().AddComponent<ExternalSiteUrlButton>(dialog, URL, &link);

  Press(LINK_AT);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(dialog->ExternalSiteUrl(), URL);
  EXPECT_TRUE(Opened().empty()) << "nothing opens before the player agrees";

  Press(CANCEL_AT);
  EXPECT_FALSE(Shown());
  // Cancelling also clears the address, so a later confirm has no old one to open.
  EXPECT_EQ(dialog->ExternalSiteUrl(), "");
  EXPECT_TRUE(Opened().empty()) << "declining opens nothing";

  Press(LINK_AT);
  Press(CONFIRM_AT);
  EXPECT_FALSE(Shown());
  // Exactly one entry: neither the first tap on the link nor the cancel left anything behind.
  EXPECT_EQ(Opened(), std::vector<std::string>{URL});
}

TEST_F(ExternalSiteTest, ConfirmingWithoutAnAddressOnlyCloses) {
  dialog->Open("");
  Press(CONFIRM_AT);
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(Opened().empty());
}

TEST_F(ExternalSiteTest, AnAppIconOpensThroughTheNearestHandlerAbove) {
  RectTransform& outer = Rect("Outer", nullptr, {0.0f, 0.0f}, {1080.0f, 1920.0f});
  // This handler has no dialog to show, so the test would fail if the search went past the nearer
  // one on AppList.
  outer.Object().AddComponent<AppIconViewHandler>(nullptr);
  RectTransform& list = Rect("AppList", &outer.GetTransform(), {0.0f, 0.0f}, {1080.0f, 1920.0f});
  list.Object().AddComponent<AppIconViewHandler>(dialog);
  // Row has no handler, so the search has to climb more than one level.
  RectTransform& row = Rect("Row", &list.GetTransform(), {0.0f, 0.0f}, {1080.0f, 1920.0f});
  Button& icon = MakeButton("Icon", LINK_AT, glm::vec2(200.0f), &row.GetTransform());
  auto& view = icon.Object().AddComponent<AppIconView>(&icon, "https://example.com/app");
  // The dialog over everything once it shows.
  dialog->GetTransform().SetAsLastSibling();

  Press(LINK_AT);
  EXPECT_EQ(view.Handler(), list.Object().GetComponent<AppIconViewHandler>());
  EXPECT_TRUE(Shown());
  Press(CONFIRM_AT);
  EXPECT_EQ(Opened(), std::vector<std::string>{"https://example.com/app"});
}

TEST_F(ExternalSiteTest, AnIconWithoutAHandlerSaysSo) {
  // Must exist before the press, so that the message lands in it.
  LogCapture log;
  Button& icon = MakeButton("Icon", LINK_AT);
  icon.Object().AddComponent<AppIconView>(&icon, "https://example.com/app");
  Press(LINK_AT);
  EXPECT_FALSE(Shown());
  ASSERT_EQ(log.Entries().size(), 1u);
  // The message ends with the name of the icon's object, which tells where the handler is lacking.
  EXPECT_EQ(log.Entries()[0].message, "AppIconViewHandlerが見つかりません: Icon");
}

TEST_F(ExternalSiteTest, TheSettingsCanvasRemovesItselfOnClose) {
  RectTransform& settings = Rect("SettingCanvas", nullptr, {0.0f, 0.0f}, {1080.0f, 1920.0f});
  Button& close = MakeButton("Close", LINK_AT, glm::vec2(200.0f), &settings.GetTransform());
  settings.Object().AddComponent<SettingCanvasController>(&close);
  // Ref turns false once its object is destroyed, whereas a plain pointer would dangle.
  Ref<SceneObject> ref(&settings.Object());
  Press(LINK_AT);
  EXPECT_FALSE(ref) << "the canvas's own object is gone";
}

}  // namespace
}  // namespace tw

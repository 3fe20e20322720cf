#pragma once

// The real title scene on the shipped content, headless in the default 540x960 window,
// driven by pointer and key events.

#include <string>

#include "app/game_content.h"
#include "app/program.h"
#include "common/kit/button_extensions.h"
#include "common/services/localization/localize_manager.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "support/game_fixture.h"
#include "title/title_menu_canvas_controller.h"
#include "title/title_ui_controller.h"

namespace tw::test {

class TitleTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ButtonExtensions::ResetGuard();
    LocalizeManager::ResetCurrentLanguage();
    Platform::SetCurrent(&platform);
  }
  void TearDown() override {
    GameTest::TearDown();
    Platform::SetCurrent(nullptr);
    LocalizeManager::ResetCurrentLanguage();
  }

  // The shipped content; the title as the program opens it.
  void BootTitle() {
    std::string error;
    auto content = GameContent::Load(GameContent::DefaultStagesFile(), error);
    ASSERT_TRUE(content) << error;
    GameContent::SetCurrent(std::make_shared<const GameContent>(std::move(*content)));
    RegisterScenes();
    engine().GetScenes().SetActivatedListener(
        [this](const std::string& name) { activated.push_back(name); });
    engine().GetScenes().LoadImmediate("Title");
    Frames(1);
    ui = Find<TitleUIController>();
    ASSERT_NE(ui, nullptr);
  }
  std::string ActiveScene() { return engine().GetWorld().ActiveScene().Name(); }

  // Until `seconds` of game time have passed since the title was made.
  void RunUntil(double seconds) {
    while (engine().GetTime().TimeSinceStart() + 1e-9 < seconds) Frames(1);
  }
  static glm::vec2 Centre(const Component& c) {
    return c.Object().GetComponent<RectTransform>()->ScreenRect().Center();
  }
  void Tap(glm::vec2 at) {
    engine().GetInput().InjectPointer(1, at, 0);
    Frames(1);
    engine().GetInput().InjectPointer(1, at, 2);
    Frames(1);
  }
  void TapKey(Key key) {
    engine().GetInput().InjectKeyTap(key);
    Frames(1);
  }
  // Menus that are not on their way out.
  int OpenMenus() {
    int n = 0;
    for (TitleMenuCanvasController* m :
         Find<Canvas>()->Object().GetComponentsInChildren<TitleMenuCanvasController>()) {
      n += m->Object().IsDestroying() ? 0 : 1;
    }
    return n;
  }

  NullPlatform platform;
  TitleUIController* ui = nullptr;
  std::vector<std::string> activated;
};

}  // namespace tw::test

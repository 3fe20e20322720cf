#include "app/window_preferences.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include "common/services/prefs_manager.h"
#include "common/services_fixture.h"
#include "engine/input/input.h"
#include "engine/render/gl_support.h"
#include "platform/sdl/sdl_platform.h"

namespace tw {
namespace {

// The real SDL window on the offscreen driver, closed and opened again as a restart would.
class WindowPreferencesTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("MESA_SHADER_CACHE_DIR", TW_TEST_BINARY_DIR "/mesa-cache", 0);
    // Keeps the GL driver loaded across the restarts: LeakSanitizer's exit scan crashes in
    // its own tracer once Mesa has been unloaded and loaded again in one process.
    TW_LSAN_DISABLE();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();
    TW_LSAN_ENABLE();
  }
  void TearDown() override {
    SDL_GL_UnloadLibrary();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ServicesTest::TearDown();
  }
  // Opens the window as the program does: the defaults, then what the preferences hold.
  std::unique_ptr<SdlPlatform> Start() {
    WindowOptions options;
    options.vsync = false;
    WindowPreferences::Apply(options);
    TW_LSAN_DISABLE();
    auto platform = std::make_unique<SdlPlatform>();
    const bool opened = platform->OpenWindow(options);
    TW_LSAN_ENABLE();
    EXPECT_TRUE(opened);
    return platform;
  }
  void Quit(std::unique_ptr<SdlPlatform>& platform) {
    WindowPreferences::Save(platform->Placement());
    platform.reset();
    ForgetProcessState();
  }
  void Key(SdlPlatform& platform, SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = code;
      e.key.keysym.mod = mod;
      platform.HandleEvent(e, input);
    }
  }
  Input input;
};

TEST_F(WindowPreferencesTest, FullscreenAndWindowSizeSurviveARestart) {
  auto first = Start();
  EXPECT_EQ(first->WindowSize(), glm::ivec2(540, 960));
  EXPECT_FALSE(first->IsFullscreen());
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 720, 640);
  first->PollEvents(input);
  EXPECT_EQ(first->Placement().size, glm::ivec2(720, 640));
  Key(*first, SDLK_F11);
  EXPECT_TRUE(first->IsFullscreen());
  // Fullscreen keeps the size the window goes back to.
  EXPECT_EQ(first->Placement().size, glm::ivec2(720, 640));
  Quit(first);

  auto second = Start();
  EXPECT_TRUE(second->IsFullscreen());
  Key(*second, SDLK_RETURN, KMOD_LALT);
  EXPECT_FALSE(second->IsFullscreen());
  EXPECT_EQ(second->WindowSize(), glm::ivec2(720, 640));
  Quit(second);

  auto third = Start();
  EXPECT_FALSE(third->IsFullscreen());
  EXPECT_EQ(third->WindowSize(), glm::ivec2(720, 640));
  Quit(third);
}

TEST_F(WindowPreferencesTest, BrokenSizesKeepTheDefault) {
  for (int width : {0, -5, 99999}) {
    SCOPED_TRACE(width);
    PrefsManager::SetInt(WindowPreferences::PREF_KEY_WINDOW_WIDTH, width);
    PrefsManager::SetInt(WindowPreferences::PREF_KEY_WINDOW_HEIGHT, 700);
    WindowOptions options;
    WindowPreferences::Apply(options);
    EXPECT_EQ(options.width, 540);
    EXPECT_EQ(options.height, 960);
  }
}

}  // namespace
}  // namespace tw

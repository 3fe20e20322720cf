#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define TW_LSAN_DISABLE() __lsan_disable()
#define TW_LSAN_ENABLE() __lsan_enable()
#else
#define TW_LSAN_DISABLE()
#define TW_LSAN_ENABLE()
#endif

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/platform.h"
#include "engine/render/gl_renderer.h"
#include "platform/sdl/sdl_platform.h"

namespace tw::test {

// A real GL context without a display: SDL's offscreen driver on Mesa's software renderer.
// Mesa's driver keeps allocations it never frees; they are left out of leak checks.
class OffscreenGl {
 public:
  explicit OffscreenGl(glm::ivec2 size = {540, 960}) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("MESA_SHADER_CACHE_DIR", TW_TEST_BINARY_DIR "/mesa-cache", 0);
    TW_LSAN_DISABLE();
    platform = std::make_unique<SdlPlatform>();
    WindowOptions options;
    options.width = size.x;
    options.height = size.y;
    options.vsync = false;
    if (platform->OpenWindow(options)) {
      renderer = std::make_unique<GlRenderer>(*platform);
      if (!renderer->Init()) renderer.reset();
    }
    TW_LSAN_ENABLE();
    Platform::SetCurrent(platform.get());
  }
  ~OffscreenGl() {
    Platform::SetCurrent(nullptr);
    renderer.reset();
    platform.reset();
  }
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  bool Ready() const { return renderer != nullptr; }
  GlRenderer& Renderer() { return *renderer; }
  Platform& GetPlatform() { return *platform; }

 private:
  std::unique_ptr<Platform> platform;
  std::unique_ptr<GlRenderer> renderer;
};

}  // namespace tw::test

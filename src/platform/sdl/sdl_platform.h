#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/platform/platform.h"

struct SDL_Window;
union SDL_Event;

namespace tw {

// Desktop and Android back end: SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0
// where core GL is missing), events, clock and the system browser.
class SdlPlatform : public Platform {
 public:
  SdlPlatform();
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  bool OpenWindow(const WindowOptions& options) override;
  void CloseWindow() override;
  bool HasWindow() const override { return window != nullptr; }
  bool IsGLES() const override { return gles; }
  bool HasVsync() const override { return vsync; }
  glm::ivec2 WindowSize() const override;
  glm::ivec2 DrawableSize() const override;
  void SwapBuffers() override;

  void PollEvents(Input& input) override;
  bool QuitRequested() const override { return quit; }
  void RequestQuit() override { quit = true; }

  double Now() const override;
  void Sleep(double seconds) override;
  bool OpenUrl(const std::string& url) override;
  void StartTextInput(glm::ivec4 caret) override;
  void StopTextInput() override;
  bool IsTextInputActive() const override;

  // One event into the input state (PollEvents calls it for each pending event).
  void HandleEvent(const SDL_Event& event, Input& input);

 private:
  bool CreateContext(bool es);
  int PointerIdOf(int64_t finger);

  SDL_Window* window = nullptr;
  void* context = nullptr;
  bool videoReady = false;
  bool gles = false;
  bool vsync = false;
  bool quit = false;
  uint64_t counterStart = 0;
  double counterPeriod = 0;
  // Touch fingers get small pointer ids after the mouse's 0, reused once lifted.
  std::map<int64_t, int> fingers;
};

}  // namespace tw

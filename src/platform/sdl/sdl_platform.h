#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/platform/platform.h"

struct SDL_Window;
struct _SDL_GameController;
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
  void SetFullscreen(bool fullscreen) override;
  bool IsFullscreen() const override;
  WindowPlacement Placement() const override { return placement; }
  bool IsFocused() const override { return focused; }
  bool IsMinimized() const override { return minimized; }

  void PollEvents(Input& input) override;
  bool QuitRequested() const override { return quit; }
  void RequestQuit() override { quit = true; }

  double Now() const override;
  void Sleep(double seconds) override;
  bool OpenUrl(const std::string& url) override;
  std::optional<Key> KeyFromName(std::string_view name) const override;
  void StartTextInput(glm::ivec4 caret) override;
  void StopTextInput() override;
  bool IsTextInputActive() const override;

  // One event into the input state (PollEvents calls it for each pending event).
  void HandleEvent(const SDL_Event& event, Input& input);

 private:
  bool CreateContext(bool es);
  int PointerIdOf(int64_t finger);
  // F11 or Alt+Enter: true when the key toggled fullscreen (and goes no further).
  bool HandleFullscreenKey(const SDL_Event& event);
  void OnWindowEvent(const SDL_Event& event, Input& input);
  // Game controllers come and go at any time (SDL reports those present at start as added).
  void OnPadEvent(const SDL_Event& event, Input& input);
  void ClosePads();
  // Keeps the windowed size and position up to date while not fullscreen or maximised.
  void RememberWindowedPlacement();

  SDL_Window* window = nullptr;
  void* context = nullptr;
  bool videoReady = false;
  bool gles = false;
  bool vsync = false;
  bool quit = false;
  bool focused = true;
  bool minimized = false;
  WindowPlacement placement;
  uint64_t counterStart = 0;
  double counterPeriod = 0;
  // Touch fingers get small pointer ids after the mouse's 0, reused once lifted.
  std::map<int64_t, int> fingers;
  bool padsReady = false;
  // Open game controllers by joystick instance id.
  std::map<int32_t, _SDL_GameController*> pads;
  glm::vec2 stick{0.0f};
};

}  // namespace tw

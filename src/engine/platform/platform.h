#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace tw {

class Input;
enum class Key;

struct WindowOptions {
  std::string title = "Tumbleweld";
  // Window pixels (logical; the drawable may be larger on high-DPI screens).
  int width = 540;
  int height = 960;
  // Where the window's top left corner goes; centred when absent or off every display.
  std::optional<glm::ivec2> position;
  bool fullscreen = false;
  bool vsync = true;
};

// Where the window is when it is not fullscreen, and whether it is fullscreen now: what a
// restart needs to open it as it was.
struct WindowPlacement {
  glm::ivec2 size{0};
  std::optional<glm::ivec2> position;
  bool fullscreen = false;
  bool operator==(const WindowPlacement&) const = default;
};

// What the engine needs from the operating system. The back end of the build provides it
// (SDL on desktop); without a window the null back end answers.
class Platform {
 public:
  virtual ~Platform() = default;

  // The current back end; a null back end (no window) until one is installed.
  static Platform& I();
  // Installs `platform` as current (null restores the null back end). Not owned.
  static void SetCurrent(Platform* platform);

  // Opens the window with a GL context. False (and a logged reason) when it cannot.
  virtual bool OpenWindow(const WindowOptions& options) = 0;
  virtual void CloseWindow() = 0;
  virtual bool HasWindow() const = 0;
  // True when the context is OpenGL ES (shaders then need "#version 300 es").
  virtual bool IsGLES() const = 0;
  // Whether buffer swaps wait for the display; otherwise the driver paces frames itself.
  virtual bool HasVsync() const = 0;
  virtual glm::ivec2 WindowSize() const = 0;
  virtual glm::ivec2 DrawableSize() const = 0;
  virtual void SwapBuffers() = 0;

  // Fullscreen on the window's display at the desktop's resolution, or back to the window.
  // F11 and Alt+Enter toggle it in the back end itself; the keys reach nothing else.
  virtual void SetFullscreen(bool fullscreen) = 0;
  virtual bool IsFullscreen() const = 0;
  virtual WindowPlacement Placement() const = 0;
  // The window has the keyboard focus / is minimised (music pauses meanwhile).
  virtual bool IsFocused() const = 0;
  virtual bool IsMinimized() const = 0;

  // Translates pending events into `input`: keys, mouse and touch fingers as pointers.
  virtual void PollEvents(Input& input) = 0;
  // The user closed the window or the system asked the app to end.
  virtual bool QuitRequested() const = 0;
  virtual void RequestQuit() = 0;

  // Monotonic seconds since an arbitrary start.
  virtual double Now() const = 0;
  virtual void Sleep(double seconds) = 0;

  // Opens a web address in the system browser; false (and a logged reason) on failure.
  virtual bool OpenUrl(const std::string& url) = 0;

  // The key the platform knows by that name (any case), if the game reads it.
  virtual std::optional<Key> KeyFromName(std::string_view name) const;

  // Text typing: while on, typed and composed text reaches the input (and a phone shows its
  // keyboard); `caret` is the window rect (x, y, width, height) the input method's
  // candidate list should stay clear of. Off, keys are only keys.
  virtual void StartTextInput(glm::ivec4 caret) = 0;
  virtual void StopTextInput() = 0;
  virtual bool IsTextInputActive() const = 0;
};

// No window, no events: the headless runs and the tests. Addresses are only recorded.
class NullPlatform : public Platform {
 public:
  bool OpenWindow(const WindowOptions& options) override;
  void CloseWindow() override {}
  bool HasWindow() const override { return false; }
  bool IsGLES() const override { return false; }
  bool HasVsync() const override { return false; }
  glm::ivec2 WindowSize() const override { return size; }
  glm::ivec2 DrawableSize() const override { return size; }
  void SwapBuffers() override {}
  void SetFullscreen(bool value) override { fullscreen = value; }
  bool IsFullscreen() const override { return fullscreen; }
  WindowPlacement Placement() const override { return {size, std::nullopt, fullscreen}; }
  bool IsFocused() const override { return focused; }
  bool IsMinimized() const override { return minimized; }
  void PollEvents(Input&) override {}
  bool QuitRequested() const override { return quit; }
  void RequestQuit() override { quit = true; }
  double Now() const override;
  void Sleep(double) override {}
  bool OpenUrl(const std::string& url) override;
  void StartTextInput(glm::ivec4 caret) override {
    textInput = true;
    textCaret = caret;
  }
  void StopTextInput() override { textInput = false; }
  bool IsTextInputActive() const override { return textInput; }

  const std::vector<std::string>& OpenedUrls() const { return opened; }
  glm::ivec4 TextCaret() const { return textCaret; }
  void SetWindowSize(glm::ivec2 value) { size = value; }
  void SetFocused(bool value) { focused = value; }
  void SetMinimized(bool value) { minimized = value; }

 private:
  glm::ivec2 size{540, 960};
  bool fullscreen = false;
  bool focused = true;
  bool minimized = false;
  bool quit = false;
  bool textInput = false;
  glm::ivec4 textCaret{0};
  std::vector<std::string> opened;
};

// A windowed platform from the installed back end (see PlatformBackend); null (and logged)
// when the program has none.
std::unique_ptr<Platform> CreateWindowPlatform();

}  // namespace tw

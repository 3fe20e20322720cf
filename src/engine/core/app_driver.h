#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/platform.h"

namespace tw {

class GlRenderer;

// Runs the engine's frames. Real time: a window, vsync and the real frame time. Headless:
// no window and no audio device, fixed 1/60 s steps as fast as the machine goes.
class AppDriver {
 public:
  enum class Mode { RealTime, Headless };

  struct Options {
    Mode mode = Mode::RealTime;
    WindowOptions window;
    // Stops after this much unscaled game time; zero or less runs until asked to stop.
    double maxSeconds = 0;
    // Saves the last frame here on exit (real time only).
    std::filesystem::path screenshot;
  };

  static constexpr double FIXED_STEP = 1.0 / 60.0;

  explicit AppDriver(Options options);
  ~AppDriver();
  AppDriver(const AppDriver&) = delete;
  AppDriver& operator=(const AppDriver&) = delete;

  // Prepares the run: the window and renderer, or the headless setup. Call before any
  // audio is opened (headless runs select OpenAL's null output). False: cannot run.
  bool Start();
  // One frame. False once the run should end (quit, time limit, Stop).
  bool Step();
  // Frames until the run ends, then the screenshot. Returns the process exit code.
  int Run();
  // Ends the run after the current frame.
  void Stop(int exitCode = 0);
  // Checked after every frame; the run ends when it holds.
  void SetStopCondition(std::function<bool()> condition) { stopWhen = std::move(condition); }
  // Runs after every frame is presented (real time only): work the first picture does not
  // need goes there, after it is on the screen.
  void SetAfterPresent(std::function<void()> work) { afterPresent = std::move(work); }

  bool Headless() const { return options.mode == Mode::Headless; }
  Platform& GetPlatform() { return *platform; }
  // Null in headless runs.
  GlRenderer* Renderer() { return renderer.get(); }
  // Draws the current state and writes it as PNG.
  bool SaveScreenshot(const std::filesystem::path& path);

 private:
  bool TimeIsUp() const;

  Options options;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<GlRenderer> renderer;
  std::function<bool()> stopWhen;
  std::function<void()> afterPresent;
  double lastFrameStart = -1;
  bool started = false;
  bool stopping = false;
  int exitCode = 0;
};

}  // namespace tw

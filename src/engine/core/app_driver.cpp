/*
 * Sets up the platform, feeds frames to the engine and decides when the run ends. Start picks the
 * headless or the windowed setup, Step runs one frame and then checks the reasons to stop, and Run
 * loops over Step and saves the screenshot last. Once stopping is set, Step does no more frames.
 */
#include "engine/core/app_driver.h"

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/first_frame_signal.h"
#include "engine/platform/termination_signal.h"
#include "engine/render/gl_renderer.h"

namespace tw {

namespace {
constexpr double TIME_EPSILON = 1e-9;
// Without vsync the driver paces itself to about this rate.
constexpr double PACED_FRAME = 1.0 / 60.0;
}  // namespace

AppDriver::AppDriver(Options options) : options(std::move(options)) {}

AppDriver::~AppDriver() {
  // The engine was given a bare renderer pointer and a pump that captures the platform, so both
  // are taken back before either object goes. The renderer was built on the platform and is
  // destroyed before the window closes.
  Engine::I().SetRenderer(nullptr);
  Engine::I().SetEventPump(nullptr);
  renderer.reset();
  if (platform) {
    if (&Platform::I() == platform.get()) Platform::SetCurrent(nullptr);
    platform->CloseWindow();
  }
}

bool AppDriver::Start() {
  if (started) return true;
  if (Headless()) {
    // Before anything opens an audio device: OpenAL Soft does not fall back on its own.
    setenv("ALSOFT_DRIVERS", "null", 1);
    platform = std::make_unique<NullPlatform>();
    Platform::SetCurrent(platform.get());
    started = true;
    return true;
  }
  platform = CreateWindowPlatform();
  if (!platform || !platform->OpenWindow(options.window)) return false;
  renderer = std::make_unique<GlRenderer>(*platform);
  if (!renderer->Init()) return false;
  Platform::SetCurrent(platform.get());
  Engine::I().SetRenderer(renderer.get());
  Platform* p = platform.get();
  Engine::I().SetEventPump([p](Input& input) { p->PollEvents(input); });
  started = true;
  return true;
}

bool AppDriver::TimeIsUp() const {
  return options.maxSeconds > 0 &&
         Engine::I().GetTime().UnscaledTimeSinceStart() + TIME_EPSILON >= options.maxSeconds;
}

bool AppDriver::Step() {
  if (!started || stopping) return false;
  if (Headless()) {
    Engine::I().Frame(FIXED_STEP);
  } else {
    const double now = platform->Now();
    // The first frame has no previous one to measure from.
    const double delta = lastFrameStart < 0 ? FIXED_STEP : now - lastFrameStart;
    lastFrameStart = now;
    Engine::I().Frame(delta);
    SignalFramePresented();
    if (afterPresent) afterPresent();
    if (!platform->HasVsync()) {
      // A frame that took 4 ms sleeps for about 12.7 ms more.
      const double spent = platform->Now() - now;
      platform->Sleep(PACED_FRAME - spent);
    }
  }
  if (platform->QuitRequested() || TerminationRequested() || TimeIsUp() ||
      (stopWhen && stopWhen())) {
    stopping = true;
  }
  return !stopping;
}

int AppDriver::Run() {
  if (!Start()) return 1;
  WatchTerminationSignals();
  while (Step()) {
  }
  if (!options.screenshot.empty()) {
    if (Headless()) {
      Log::Error("no screenshot in a headless run: nothing is drawn");
      // A code given to Stop wins over the screenshot failure: 3 stays 3, while 0 becomes 1.
      return exitCode == 0 ? 1 : exitCode;
    }
    if (!SaveScreenshot(options.screenshot)) return exitCode == 0 ? 1 : exitCode;
  }
  return exitCode;
}

void AppDriver::Stop(int code) {
  exitCode = code;
  stopping = true;
}

bool AppDriver::SaveScreenshot(const std::filesystem::path& path) {
  if (!renderer) {
    Log::Error("no window to take a screenshot of");
    return false;
  }
  // Draw the last frame again into the back buffer: what was presented may be gone.
  renderer->Draw();
  return WritePng(path, renderer->Capture());
}

}  // namespace tw

#include "app/program.h"

#include <cstdio>

#include "app/command_line.h"
#include "app/demo_scene.h"
#include "engine/core/app_driver.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"

namespace tw {

void RegisterScenes() {
  Engine::I().GetScenes().Register("Demo", BuildDemoScene);
}

int RunProgram(const std::vector<std::string>& args) {
  CommandLineResult parsed = ParseCommandLine(args);
  if (!parsed.options) {
    std::fprintf(stderr, "tumbleweld: %s\n", parsed.error.c_str());
    return EXIT_BAD_COMMAND_LINE;
  }
  const CommandLine& options = *parsed.options;
  if (options.help) {
    std::fputs(CommandLineUsage().c_str(), stdout);
    return 0;
  }
  ApplyCommandLine(options);

  AppDriver::Options run;
  run.mode = options.headless ? AppDriver::Mode::Headless : AppDriver::Mode::RealTime;
  run.maxSeconds = options.maxSeconds.value_or(0);
  if (options.screenshot) run.screenshot = *options.screenshot;
  AppDriver driver(run);
  if (!driver.Start()) return 1;

  RegisterScenes();
  Engine::I().GetScenes().LoadImmediate("Demo");
  return driver.Run();
}

}  // namespace tw

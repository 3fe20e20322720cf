#include "app/program.h"

#include <cstdio>
#include <functional>
#include <memory>

#include "app/command_line.h"
#include "app/demo_scene.h"
#include "app/game_content.h"
#include "app/game_scene_builder.h"
#include "app/kit/kit_scene.h"
#include "app/move_driver.h"
#include "app/trace_writer.h"
#include "engine/audio/audio_device.h"
#include "engine/core/app_driver.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/font.h"
#include "game/flow/game_scene.h"
#include "game/input/input_router.h"
#include "game/state/game_state_handler.h"
#include "select/select_scene.h"
#include "title/title_scene.h"

namespace tw {

void RegisterScenes() {
  SceneManager& scenes = Engine::I().GetScenes();
  scenes.Register("Demo", BuildDemoScene);
  scenes.Register(KitScene::SCENE_NAME, BuildKitScene);
  scenes.Register(TitleScene::SCENE_NAME, BuildTitleScene);
  scenes.Register(SelectScene::SCENE_NAME, BuildSelectScene);
  scenes.Register(GameScene::SCENE_NAME, BuildGameScene);
}

namespace {

// The stage named on the command line, else the one the catalogue recommends.
std::optional<IdSet> StartStage(const CommandLine& options) {
  if (options.stage) {
    return IdSet{options.stage->groupId, options.stage->stageId, options.stage->subStageId};
  }
  const std::shared_ptr<const GameContent>& content = GameContent::Current();
  return content && content->stages ? content->stages->GetRecommendIdSet() : std::nullopt;
}

bool EventReached(ExitEvent exitOn, const MoveDriver* moves) {
  switch (exitOn) {
    case ExitEvent::Cleared:
      return GameStateHandler::Current() == GameStateHandler::GameState::Cleared;
    case ExitEvent::GameOver:
      return GameStateHandler::Current() == GameStateHandler::GameState::GameOver;
    case ExitEvent::Idle:
      return moves ? moves->IsIdle() : GameWaitsForPlayer();
  }
  return false;
}

// --scene: a scene by name, with the argument it opens with from the title.
void OpenScene(const std::string& name, const std::optional<IdSet>& recommended) {
  if (name == KitScene::SCENE_NAME) {
    KitScene::ChangeScene();
  } else if (name == TitleScene::SCENE_NAME) {
    TitleScene::ChangeScene();
  } else if (name == SelectScene::SCENE_NAME) {
    SelectScene::Argument argument;
    argument.IsGroupView = true;
    if (recommended) argument.TargetIdSet = *recommended;
    SelectScene::ChangeScene(argument);
  }
}

}  // namespace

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
  if (options.version) {
    std::printf("tumbleweld %s\n", TW_VERSION);
    return 0;
  }
  ApplyCommandLine(options);
  Font::SetDefaultFile(GameContent::FontFile());

  // The catalogue is read before anything opens or touches saved data: a broken file stops
  // the program with one message, and never a game on half a catalogue.
  std::string error;
  std::optional<GameContent> content =
      GameContent::Load(options.stagesFile.value_or(GameContent::DefaultStagesFile()), error);
  if (!content) {
    std::fprintf(stderr, "tumbleweld: %s\n", error.c_str());
    return EXIT_BAD_COMMAND_LINE;
  }
  GameContent::SetCurrent(std::make_shared<const GameContent>(std::move(*content)));

  AppDriver::Options run;
  run.mode = options.headless ? AppDriver::Mode::Headless : AppDriver::Mode::RealTime;
  run.maxSeconds = options.maxSeconds.value_or(0);
  if (options.screenshot) run.screenshot = *options.screenshot;
  AppDriver driver(run);
  if (!driver.Start()) return 1;

  RegisterScenes();
  MoveDriver* moves = nullptr;
  Ref<TraceWriter> trace;
  if (options.trace || options.moves) {
    SceneObject& tools = SceneObject::Create("CommandLineTools");
    tools.DontDestroyOnLoad();
    // The trace first: it sees the events the moves cause.
    if (options.trace) trace = &tools.AddComponent<TraceWriter>();
    if (options.moves) moves = &tools.AddComponent<MoveDriver>(*options.moves);
  }
  bool reached = false;
  if (options.exitOn) {
    driver.SetStopCondition([&reached, exitOn = *options.exitOn, moves = Ref<MoveDriver>(moves)] {
      reached = EventReached(exitOn, moves.Get());
      return reached;
    });
  }
  const std::optional<IdSet> stage = StartStage(options);
  if (options.scene && *options.scene != "Game") {
    OpenScene(*options.scene, stage);
  } else if (stage) {
    GameScene::ChangeScene({*stage});
  } else {
    Log::Error("ステージがありません");
    Engine::I().GetScenes().LoadImmediate("Title");
  }
  int exitCode = driver.Run();
  // The time limit is looked at first: the event may have come in the very last frame.
  if (options.exitOn && !reached) reached = EventReached(*options.exitOn, moves);
  // A script that asked to stop on an event and ran out of time (or was closed) did not
  // get what it asked for: that is a failure, not a normal end.
  if (exitCode == 0 && options.exitOn && !reached) {
    std::fprintf(stderr, "tumbleweld: --exit-on %s: not reached\n", ExitEventName(*options.exitOn));
    exitCode = EXIT_EVENT_NOT_REACHED;
  }
  if (trace) trace->Close();
  // Closed before the objects that use it go, so the device is released cleanly.
  AudioDevice::I().Close();
  GameContent::SetCurrent(nullptr);
  return exitCode;
}

}  // namespace tw

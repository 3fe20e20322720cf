#include "app/program.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "app/command_line.h"
#include "app/demo_scene.h"
#include "app/game_content.h"
#include "app/game_scene_builder.h"
#include "app/kit/kit_scene.h"
#include "app/move_driver.h"
#include "app/script_driver.h"
#include "app/select_scene_builder.h"
#include "app/title_scene_builder.h"
#include "app/trace_writer.h"
#include "app/window_preferences.h"
#include "engine/audio/audio_device.h"
#include "engine/core/app_driver.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/preference_store.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/baked_art.h"
#include "engine/ui/font.h"
#include "game/flow/game_scene.h"
#include "game/input/input_router.h"
#include "game/stage_data/resume_record.h"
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

std::optional<IdSet> RecommendedStage() {
  const std::shared_ptr<const GameContent>& content = GameContent::Current();
  return content && content->stages ? content->stages->GetRecommendIdSet() : std::nullopt;
}

// The stage to open at start: the one --stage names; with --moves or --scene Game alone
// the recommended one (scripted moves need a stage); otherwise none, and the game opens on
// the title.
std::optional<IdSet> StartStage(const CommandLine& options) {
  if (options.stage) {
    return IdSet{options.stage->groupId, options.stage->stageId, options.stage->subStageId};
  }
  if (!options.moves && options.scene != "Game") return std::nullopt;
  std::optional<IdSet> recommended = RecommendedStage();
  if (!recommended) Log::Error("ステージがありません");
  return recommended;
}

bool StageExists(const IdSet& id) {
  const std::shared_ptr<const GameContent>& content = GameContent::Current();
  if (!content || !content->stages) return false;
  const std::vector<IdSet> all = content->stages->GetAllIdSets();
  return std::find(all.begin(), all.end(), id) != all.end();
}

// The keys of the script's key tokens, as the platform names them; false (and the message
// printed) for a name it does not know.
bool ResolveScriptKeys(const std::vector<ScriptToken>& script, std::vector<Key>& keys) {
  for (const ScriptToken& token : script) {
    if (token.kind != ScriptToken::Kind::Key) continue;
    std::optional<Key> key = Platform::I().KeyFromName(token.keyName);
    if (!key) {
      std::fprintf(stderr, "tumbleweld: --script: \"key:%s\": the game reads no key of that name\n",
                   token.keyName.c_str());
      return false;
    }
    keys.push_back(*key);
  }
  return true;
}

bool EventReached(ExitEvent exitOn, const MoveDriver* moves, const ScriptDriver* script) {
  switch (exitOn) {
    case ExitEvent::Cleared:
      return GameStateHandler::Current() == GameStateHandler::GameState::Cleared;
    case ExitEvent::GameOver:
      return GameStateHandler::Current() == GameStateHandler::GameState::GameOver;
    case ExitEvent::Idle:
      if (script) return script->IsIdle();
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

// The first frame shows the scene's background alone; what it does not need waits until it
// is on the screen. The audio device opens after it (music asked for meanwhile is heard
// from where it has got to), and the baked pictures the scene holds are decoded one a
// frame, long before its interface fades in. Headless runs keep everything in step.
void DeferWhatTheFirstFrameDoesNotShow(AppDriver& driver) {
  AudioDevice::I().Hold();
  driver.SetAfterPresent([] {
    AudioDevice::I().Release();
    BakedArt::ReadNextPending();
  });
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
  BakedArt::SetDirectory(GameContent::ArtDirectory());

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
  // Saves a kill cut short left their temporaries; nothing of this run writes one yet.
  ResumeRecordFile::RemoveLeftTemporaries();
  if (options.fresh) {
    std::string why;
    if (!ResumeRecordFile::Delete(&why))
      std::fprintf(stderr, "tumbleweld: --fresh: %s\n", why.c_str());
  }

  AppDriver::Options run;
  run.mode = options.headless ? AppDriver::Mode::Headless : AppDriver::Mode::RealTime;
  run.maxSeconds = options.maxSeconds.value_or(0);
  if (options.screenshot) run.screenshot = *options.screenshot;
  if (!options.headless) WindowPreferences::Apply(run.window);
  AppDriver driver(run);
  if (!driver.Start()) return 1;

  std::vector<Key> scriptKeys;
  if (options.script && !ResolveScriptKeys(*options.script, scriptKeys)) {
    AudioDevice::I().Close();
    GameContent::SetCurrent(nullptr);
    return EXIT_BAD_COMMAND_LINE;
  }

  RegisterScenes();
  MoveDriver* moves = nullptr;
  ScriptDriver* script = nullptr;
  Ref<TraceWriter> trace;
  if (options.trace || options.moves || options.script) {
    SceneObject& tools = SceneObject::Create("CommandLineTools");
    tools.DontDestroyOnLoad();
    // The trace first: it sees the events the moves cause.
    if (options.trace) trace = &tools.AddComponent<TraceWriter>();
    if (options.moves) moves = &tools.AddComponent<MoveDriver>(*options.moves);
    if (options.script) {
      script = &tools.AddComponent<ScriptDriver>(*options.script, std::move(scriptKeys));
    }
  }
  if (!options.headless) DeferWhatTheFirstFrameDoesNotShow(driver);
  bool reached = false;
  if (options.exitOn) {
    driver.SetStopCondition([&reached, exitOn = *options.exitOn, moves = Ref<MoveDriver>(moves),
                             script = Ref<ScriptDriver>(script)] {
      reached = EventReached(exitOn, moves.Get(), script.Get());
      return reached;
    });
  }
  const std::optional<IdSet> stage = StartStage(options);
  // The game goes to stage select on its own, silently as it does for a stepping key; the
  // person who typed the command is told here, outside the game's log and trace.
  if (options.stage && !StageExists(*stage)) {
    std::fprintf(stderr, "tumbleweld: --stage %s: the catalogue has no such stage\n",
                 stage->ToString().c_str());
  }
  if (options.scene && *options.scene != "Game") {
    OpenScene(*options.scene, RecommendedStage());
  } else if (stage) {
    GameScene::ChangeScene({*stage});
  } else {
    Engine::I().GetScenes().LoadImmediate(TitleScene::SceneName());
  }
  int exitCode = driver.Run();
  if (Platform::I().HasWindow()) WindowPreferences::Save(Platform::I().Placement());
  // The time limit is looked at first: the event may have come in the very last frame.
  if (options.exitOn && !reached) reached = EventReached(*options.exitOn, moves, script);
  // A script that asked to stop on an event and ran out of time (or was closed) did not
  // get what it asked for: that is a failure, not a normal end.
  if (exitCode == 0 && options.exitOn && !reached) {
    std::fprintf(stderr, "tumbleweld: --exit-on %s: not reached\n", ExitEventName(*options.exitOn));
    exitCode = EXIT_EVENT_NOT_REACHED;
  }
  // What the player set (music, effects, vibration, language) outlives the run.
  PreferenceStore::I().Save();
  if (trace) trace->Close();
  // The tear-down runs here, in this order, while every hub the scene objects reach is
  // still alive: the audio device first (released cleanly before its users go), then the
  // engine with every object, routine and tween, then the values not yet written.
  AudioDevice::I().Close();
  Engine::Shutdown();
  PreferenceStore::SaveCurrent();
  GameContent::SetCurrent(nullptr);
  return exitCode;
}

}  // namespace tw

// tw_soak: plays random inputs (moves, undo, retry, stage steps) over every stage of a
// catalogue through the real headless game, and checks after every input that the models
// and the cubes on screen agree, and now and then that undoing every turn returns the stage
// to its start.
//
//   tw_soak [--inputs N] [--seed S] [--stages FILE]
//
// Exit status: 0 every check held; 1 a check failed (the message names the stage, the
// input and the seed to replay it); 2 bad arguments or a catalogue that cannot be read.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/game_content.h"
#include "app/program.h"
#include "common/kit/vector_extensions.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/development_mode.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/flow/game_scene.h"
#include "game/input/input_router.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/model/stage_model.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"

namespace tw {
namespace {

using State = GameStateHandler::GameState;

constexpr int MAX_FRAMES_PER_INPUT = 3000;
constexpr long long INPUTS_PER_STAGE = 200;

struct Options {
  long long inputs = 10'000;
  unsigned seed = 1;
  std::filesystem::path stages = GameContent::DefaultStagesFile();
};

// What a stage holds: the body's cells and every cell's block object.
struct Snapshot {
  GridPos player;
  OptionalGridPos partner;
  std::vector<std::pair<GridPos, const BlockBaseController*>> blocks;
  bool operator==(const Snapshot&) const = default;
};

std::string PosText(const GridPos& p) {
  return fmt::format("({}, {}, {})", p.x, p.y, p.z);
}

Snapshot Take() {
  Snapshot s;
  const PlayerModel* player = ModelProvider::PlayerModel();
  const StageModel* stage = ModelProvider::StageModel();
  s.player = player->OriginalPlayerPos();
  s.partner = player->FusionedPlayerPos();
  const GridPos size = stage->GetStageSize();
  for (int y = 0; y < size.y; ++y) {
    for (int z = 0; z < size.z; ++z) {
      for (int x = 0; x < size.x; ++x) {
        if (const BlockBaseController* b = stage->GetBlock({x, y, z})) {
          s.blocks.emplace_back(GridPos{x, y, z}, b);
        }
      }
    }
  }
  return s;
}

GridPos CellOf(const BlockBaseController& block) {
  const glm::ivec3 p = VectorExtensions::RoundToInt(block.GetTransform().Position());
  return {p.x, p.y, p.z};
}

// Empty when the models and the scene agree, else what differs.
std::string Disagreement() {
  const PlayerModel* player = ModelProvider::PlayerModel();
  const StageModel* stage = ModelProvider::StageModel();
  if (!player || !stage) return "no models while the stage is played";
  // A lost body may be on its way out of the stage: only a body in play is held to its cells.
  if (GameStateHandler::Current() == State::Play) {
    if (CellOf(*player->OriginalPlayer()) != player->OriginalPlayerPos()) {
      return fmt::format("the player cube stands at {}, the model says {}",
                         PosText(CellOf(*player->OriginalPlayer())),
                         PosText(player->OriginalPlayerPos()));
    }
    if (player->IsFusioned()) {
      if (!player->FusionedPlayer()) return "the model is fused without a partner cube";
      if (CellOf(*player->FusionedPlayer()) != *player->FusionedPlayerPos()) {
        return fmt::format("the partner cube stands at {}, the model says {}",
                           PosText(CellOf(*player->FusionedPlayer())),
                           PosText(*player->FusionedPlayerPos()));
      }
    }
  }
  for (const auto& [pos, block] : Take().blocks) {
    if (player->GetPlayer(pos))
      return fmt::format("the grid holds a block where the body is, at {}", PosText(pos));
    if (!block->Object().ActiveInHierarchy()) {
      return fmt::format("the grid holds a hidden block at {}", PosText(pos));
    }
  }
  return "";
}

class Soak {
 public:
  Soak(const Options& options, std::vector<IdSet> stages)
      : options(options), stages(std::move(stages)), random(options.seed) {}

  int Run() {
    Boot(stages[0]);
    for (done = 0; done < options.inputs; ++done) {
      // Every stage in turn, whatever the steps and clears led to.
      if (done > 0 && done % INPUTS_PER_STAGE == 0) {
        Boot(stages[static_cast<size_t>(done / INPUTS_PER_STAGE) % stages.size()]);
        continue;
      }
      if (!GameOnScreen()) {
        Boot(stages[Pick(stages.size())]);
        continue;
      }
      const State state = GameStateHandler::Current();
      if (state == State::Play) {
        const int r = Pick(100);
        if (r < 64) {
          const Key keys[] = {Key::Right, Key::Left, Key::Up, Key::Down};
          Press(keys[Pick(4)]);
        } else if (r < 84) {
          Press(Key::Z);
        } else if (r < 87) {
          Press(Key::R);
        } else if (r < 90) {
          Press(Pick(2) ? Key::RightBracket : Key::LeftBracket, Pick(3) == 0);
        } else {
          if (!UndoEverything()) return 1;
        }
      } else if (state == State::GameOver) {
        Press(Pick(4) ? Key::Z : Key::R);
      } else {
        Frames(1);
        continue;
      }
      if (!Settle()) return 1;
    }
    std::printf(
        "%lld inputs over %zu stages, seed %u: every check held (%lld full undos, %lld clears)\n",
        done, stages.size(), options.seed, fullUndos, clears);
    return 0;
  }

 private:
  int Pick(size_t n) {
    return static_cast<int>(std::uniform_int_distribution<size_t>(0, n - 1)(random));
  }

  static bool GameOnScreen() {
    return Engine::I().GetWorld().ActiveScene().Name() == GameScene::SceneName();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Engine::I().Frame(1.0 / 60.0);
      const State state = GameStateHandler::Current();
      if (!GameOnScreen() || (state != State::Play && state != State::GameOver)) reloaded = true;
    }
  }

  void Press(Key key, bool shift = false) {
    const char* names[] = {"left", "right", "up", "down", "delete", "backspace",
                           "undo", "retry", "a",  "[",    "]"};
    const auto index = static_cast<size_t>(key);
    recent.push_back(std::string(shift ? "shift " : "") + (index < 11 ? names[index] : "?"));
    if (recent.size() > 40) recent.erase(recent.begin());
    Input& input = Engine::I().GetInput();
    if (shift) input.InjectKeyDown(Key::LeftShift);
    input.InjectKeyDown(key);
    Frames(1);
    input.InjectKeyUp(key);
    if (shift) input.InjectKeyUp(Key::LeftShift);
  }

  void Boot(IdSet id) {
    GameScene::ChangeScene({id});
    Frames(1);
  }

  bool Fail(const std::string& what) {
    const auto& id = GameStateHandler::CurrentStageIdSet();
    std::string last;
    for (const std::string& r : recent) last += " " + r;
    std::fprintf(stderr, "tw_soak: stage %s, input %lld (seed %u): %s\n  last keys:%s\n",
                 id ? id->ToString().c_str() : "?", done + 1, options.seed, what.c_str(),
                 last.c_str());
    return false;
  }

  // Frames until the game waits for the player again (or has left for stage select), then
  // the checks.
  bool Settle() {
    for (int i = 0; i < MAX_FRAMES_PER_INPUT; ++i) {
      Frames(1);
      if (!GameOnScreen()) return true;
      const State state = GameStateHandler::Current();
      if (state == State::Cleared) {
        ++clears;
        return true;
      }
      if ((state == State::Play || state == State::GameOver) && !InputRouter::IsActionDoing()) {
        if (std::string why = Disagreement(); !why.empty()) return Fail(why);
        // A stage that starts (again) is where undoing everything must lead back to.
        if (UndoManager::StepCount() == 0 && state == State::Play && reloaded) {
          start = Take();
          reloaded = false;
        }
        return true;
      }
    }
    return Fail(fmt::format("the game did not wait for input again within {} frames",
                            MAX_FRAMES_PER_INPUT));
  }

  bool UndoEverything() {
    for (int guard = 0; UndoManager::StepCount() > 0 && guard < 100'000; ++guard) {
      Press(Key::Z);
      if (!Settle()) return false;
      if (!GameOnScreen()) return true;
    }
    ++fullUndos;
    if (start && !reloaded && Take() != *start) {
      const Snapshot now = Take();
      return Fail(fmt::format(
          "undoing every turn did not return to the start: player {} (started at {}), {} blocks "
          "(started with {})",
          PosText(now.player), PosText(start->player), now.blocks.size(), start->blocks.size()));
    }
    return true;
  }

  Options options;
  std::vector<IdSet> stages;
  std::mt19937 random;
  long long done = 0;
  long long fullUndos = 0;
  long long clears = 0;
  std::vector<std::string> recent;
  std::optional<Snapshot> start;
  // The stage was loaded (again) since `start` was taken.
  bool reloaded = true;
};

std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    const std::string value = argv[++i];
    char* end = nullptr;
    if (arg == "--inputs") {
      o.inputs = std::strtoll(value.c_str(), &end, 10);
      if (*end || o.inputs <= 0) return std::nullopt;
    } else if (arg == "--seed") {
      o.seed = static_cast<unsigned>(std::strtoul(value.c_str(), &end, 10));
      if (*end) return std::nullopt;
    } else if (arg == "--stages") {
      o.stages = value;
    } else {
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace
}  // namespace tw

int main(int argc, char** argv) {
  using namespace tw;
  const std::optional<Options> options = Parse(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: tw_soak [--inputs N] [--seed S] [--stages FILE]\n");
    return 2;
  }
  std::string error;
  std::optional<GameContent> content = GameContent::Load(options->stages, error);
  if (!content) {
    std::fprintf(stderr, "tw_soak: %s\n", error.c_str());
    return 2;
  }
  std::vector<IdSet> stages = content->stages->GetAllIdSets();
  GameContent::SetCurrent(std::make_shared<const GameContent>(std::move(*content)));

  // A data folder of its own: the soak clears stages and must not touch a player's.
  std::string folder = (std::filesystem::temp_directory_path() / "tw-soak-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 2;
  SetDataDirectory(folder);
  SetDevelopmentMode(true);
  AudioDevice::I().SetEnabled(false);
  Log::SetEchoToStderr(false);
  // The game logs an error only when something is wrong; in a soak that is a failure.
  std::string firstError;
  Log::AddSink([&firstError](const LogEntry& e) {
    if (e.level == LogLevel::Error && firstError.empty()) firstError = e.message;
  });
  RegisterScenes();
  int code = Soak(*options, std::move(stages)).Run();
  if (code == 0 && !firstError.empty()) {
    std::fprintf(stderr, "tw_soak: the game logged an error: %s\n", firstError.c_str());
    code = 1;
  }
  AudioDevice::I().Close();
  Engine::Shutdown();
  GameContent::SetCurrent(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return code;
}

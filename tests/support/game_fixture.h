#pragma once

// A headless game: a data folder of its own, a catalogue written by the test, and helpers
// to boot the real game scene, press keys and step frames at 1/60 s.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>

#include "app/game_content.h"
#include "app/program.h"
#include "common/services/prefs_list_manager.h"
#include "common/services/prefs_manager.h"
#include "common/services/scene_search.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/preference_store.h"
#include "game/flow/game_scene.h"
#include "game/flow/tutorial_manager.h"
#include "game/model/model_provider.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "game/stage_data/stage_catalogue_file.h"
#include "game/stage_data/stage_data_holder.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"
#include "support/engine_fixture.h"

namespace tw::test {

// One stage of a test catalogue, written as layers of text like the stage builder's:
// '.' empty, '#' NormalBlock, 'F' FusionBlock, 'G' GoalBlock, 'C' cutter, 'L' lift,
// 'S' spine, 'o' a decorative block, 'P' the spawn cell (empty), '@' a spawn cell that
// holds a NormalBlock (an authoring mistake).
struct CatalogueStage {
  CatalogueStage(IdSet id, std::vector<std::string> layers, int bottom = 10, int effect = 0,
                 std::string extra = "")
      : id(id),
        layers(std::move(layers)),
        bottom(bottom),
        effect(effect),
        extra(std::move(extra)) {}

  IdSet id;
  std::vector<std::string> layers;  // from y = 0 up; lines are z, characters are x
  int bottom = 10;
  int effect = 0;
  std::string extra;  // more JSON members, e.g. "\"BlockRotationList\": [...]"
};

// Appends `item` to a comma-separated list.
inline void AppendListItem(std::string& list, const std::string& item) {
  if (!list.empty()) list += ',';
  list += item;
}

inline std::string StageJson(const CatalogueStage& s) {
  int sx = 0, sz = 0;
  const int sy = static_cast<int>(s.layers.size());
  for (const std::string& layer : s.layers) {
    int z = 0, x = 0;
    for (char c : layer) {
      if (c == '\n') {
        ++z;
        x = 0;
      } else {
        sx = std::max(sx, ++x);
      }
    }
    sz = std::max(sz, z + 1);
  }
  std::vector<int> cells(static_cast<size_t>(sx * sy * sz), 0);
  int spawn[3] = {0, 0, 0};
  for (int y = 0; y < sy; ++y) {
    int z = 0, x = 0;
    for (char c : s.layers[static_cast<size_t>(y)]) {
      if (c == '\n') {
        ++z;
        x = 0;
        continue;
      }
      int kind = 0;
      switch (c) {
        case '#':
          kind = 100;
          break;
        case 'F':
          kind = 10;
          break;
        case 'G':
          kind = 9000;
          break;
        case 'C':
          kind = 200;
          break;
        case 'L':
          kind = 300;
          break;
        case 'S':
          kind = 400;
          break;
        case 'o':
          kind = 1000;
          break;
        case '@':
          kind = 100;
          [[fallthrough]];
        case 'P':
          spawn[0] = x;
          spawn[1] = y;
          spawn[2] = z;
          break;
        default:
          break;
      }
      cells[static_cast<size_t>(x + sx * (z + sz * y))] = kind;
      ++x;
    }
  }
  std::string list;
  for (int v : cells) AppendListItem(list, std::to_string(v));
  std::string json = "{\"idSet\": {\"groupId\": " + std::to_string(s.id.groupId) +
                     ", \"stageId\": " + std::to_string(s.id.stageId) +
                     ", \"subStageId\": " + std::to_string(s.id.subStageId) + "}, \"Size\": [" +
                     std::to_string(sx) + "," + std::to_string(sy) + "," + std::to_string(sz) +
                     "], \"SpawnPos\": [" + std::to_string(spawn[0]) + "," +
                     std::to_string(spawn[1]) + "," + std::to_string(spawn[2]) +
                     "], \"BlockList\": [" + list +
                     "], \"BottomBlockType\": " + std::to_string(s.bottom) +
                     ", \"StageEffectType\": " + std::to_string(s.effect);
  if (!s.extra.empty()) json += ", " + s.extra;
  return json + "}";
}

// The whole catalogue file: stages grouped by their group in first-seen order, and one
// colour set per stage (its colours derived from its identifier).
inline std::string CatalogueJson(const std::vector<CatalogueStage>& stages) {
  std::vector<int> groups;
  for (const auto& s : stages) {
    if (std::find(groups.begin(), groups.end(), s.id.groupId) == groups.end()) {
      groups.push_back(s.id.groupId);
    }
  }
  std::string data, colors;
  for (int g : groups) {
    std::string list, clist;
    for (const auto& s : stages) {
      if (s.id.groupId != g) continue;
      AppendListItem(list, StageJson(s));
      const float shade = static_cast<float>(s.id.stageId) / 10.0f;
      AppendListItem(clist, std::string("{\"idSet\": {\"groupId\": ") + std::to_string(g) +
                                ", \"stageId\": " + std::to_string(s.id.stageId) +
                                ", \"subStageId\": " + std::to_string(s.id.subStageId) +
                                "}, \"BgTopColor\": [" + std::to_string(shade) +
                                ", 0.5, 0.5, 1], \"BgBottomColor\": [0.1, 0.2, 0.3, 1]}");
    }
    AppendListItem(data, std::string("{\"id\": ") + std::to_string(g) + ", \"stageDataList\": [" +
                             list + "]}");
    AppendListItem(colors, std::string("{\"id\": ") + std::to_string(g) +
                               ", \"stageColorDataList\": [" + clist + "]}");
  }
  return "{\"stageDataGroups\": [" + data + "], \"stageColorGroups\": [" + colors + "]}";
}

// A fresh engine, hubs and data folder per test.
class GameTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::string templ = (std::filesystem::temp_directory_path() / "tw-game-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dataDir = templ;
    SetDataDirectory(dataDir);
    AudioDevice::I().SetEnabled(false);
    ForgetProcessState();
  }
  void TearDown() override {
    Engine::Reset();
    ForgetProcessState();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    EngineTest::TearDown();
  }

  void ForgetProcessState() {
    GameContent::SetCurrent(nullptr);
    GameStateHandler::ResetForTests();
    UndoManager::ClearRecords();
    ModelProvider::Clear();
    PreferenceStore::Discard();
    PrefsManager::ClearCache();
    PrefsListManager::ClearCache();
    ClearedStageIdList::DropCache();
  }

  // Parses a catalogue written by the test; fails the test when it is refused.
  StageCatalogue Catalogue(const std::vector<CatalogueStage>& stages) {
    std::string error;
    auto data = ParseStageCatalogue(CatalogueJson(stages), "test.json", error);
    EXPECT_TRUE(data.has_value()) << error;
    if (!data) return StageCatalogue::FromData({});
    return StageCatalogue::FromData(std::move(*data));
  }
  // Writes a catalogue file into the data folder and returns its path.
  std::filesystem::path WriteCatalogue(const std::vector<CatalogueStage>& stages,
                                       const std::string& name = "stages.json") {
    const std::filesystem::path path = dataDir / name;
    std::ofstream(path) << CatalogueJson(stages);
    return path;
  }

  // Boots the real game scene on `stages`, starting at `start`, and runs frames until the
  // stage has been published (the initialize event). False if it never was.
  bool BootGame(const std::vector<CatalogueStage>& stages, IdSet start) {
    StageCatalogue catalogue = Catalogue(stages);
    GameContent content;
    content.stages = catalogue.stages;
    content.colors = catalogue.colors;
    return BootGame(std::move(content), start);
  }
  // The same on a catalogue already read (the shipped one, say).
  bool BootGame(GameContent gameContent, IdSet start) {
    auto content = std::make_shared<GameContent>(std::move(gameContent));
    if (auto clips = ClipTables::Load(std::filesystem::path(TW_CONTENT_DIR) / "sounds" /
                                      ClipTables::FILE_NAME)) {
      content->clips = std::move(*clips);
    }
    if (!content->texts.Count()) {
      content->texts.LoadFile(std::filesystem::path(TW_CONTENT_DIR) /
                              LocalizedTextTable::FILE_NAME);
    }
    GameContent::SetCurrent(content);
    RegisterScenes();
    GameScene::ChangeScene({start});
    return FramesUntilState(GameStateHandler::GameState::Initialize, 10) >= 0;
  }
  // Takes the tutorial cards (and the manager that makes them) out of the game scene: a
  // card holds the player's keys while it is up, and tests that play by keys on the first
  // stage of a group are not about the cards.
  void DropTutorials() {
    if (TutorialManager* tutorials = Find<TutorialManager>()) tutorials->Object().Destroy();
    Frames(1);
  }
  // The first T of the active scene.
  template <class T>
  T* Find() {
    return FindInLoadedScenes<T>();
  }

  // One frame with `key` going down, then held until KeyUp.
  void KeyDown(Key key) { engine().GetInput().InjectKeyDown(key); }
  void KeyUp(Key key) { engine().GetInput().InjectKeyUp(key); }
  // Down for one frame and released on the next.
  void Tap(Key key) {
    KeyDown(key);
    Frames(1);
    KeyUp(key);
  }
  // Frames until the hub reaches `state`; how many ran, or -1.
  int FramesUntilState(GameStateHandler::GameState state, int limit = 6000) {
    return FramesUntil([state] { return GameStateHandler::Current() == state; }, limit);
  }

  std::filesystem::path dataDir;
};

}  // namespace tw::test

#pragma once

// A headless game: a data folder of its own, a catalogue written by the test, and helpers
// to boot the real game scene, press keys and step frames at 1/60 s.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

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
#include "game/input/input_router.h"
#include "game/model/model_provider.h"
#include "game/stage_data/best_move_count_record.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "game/stage_data/resume_record.h"
#include "game/stage_data/stage_catalogue_file.h"
#include "game/stage_data/stage_data_holder.h"
#include "game/stage_data/stage_picture.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"
#include "support/engine_fixture.h"

namespace tw::test {

// One stage of a test catalogue, each layer a stage picture (game/stage_data/stage_picture.h)
// with its rows separated by '\n'; besides the picture's alphabet, '@' is a spawn cell that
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

inline std::string GridPosJson(GridPos p) {
  return "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "]";
}

inline std::string StageJson(const CatalogueStage& s) {
  // Layers may leave out rows and rows cells at their ends: those cells are empty.
  std::vector<std::vector<std::string>> layers;
  size_t sizeX = 0, sizeZ = 0;
  for (const std::string& layer : s.layers) {
    layers.push_back(StagePictureRows(layer));
    sizeZ = std::max(sizeZ, layers.back().size());
    for (const std::string& row : layers.back()) sizeX = std::max(sizeX, row.size());
  }
  std::optional<GridPos> spawnOnBlock;
  for (size_t y = 0; y < layers.size(); ++y) {
    layers[y].resize(sizeZ);
    for (size_t z = 0; z < sizeZ; ++z) {
      std::string& row = layers[y][z];
      row.resize(sizeX, '.');
      const size_t x = row.find('@');
      if (x == std::string::npos) continue;
      spawnOnBlock = GridPos(static_cast<int>(x), static_cast<int>(y), static_cast<int>(z));
      row[x] = 'P';
    }
  }
  std::string error;
  const std::optional<StagePicture> picture = ParseStagePicture(layers, error);
  EXPECT_TRUE(picture) << "stage " << s.id.ToString() << ": " << error;
  if (!picture) return "{}";
  StageData stage = picture->ToStageData();
  if (spawnOnBlock) {
    stage.BlockList[static_cast<size_t>(stage.BlockListIndex(
        spawnOnBlock->x, spawnOnBlock->y, spawnOnBlock->z))] = BlockType::NormalBlock;
  }
  std::string list;
  for (BlockType type : stage.BlockList) {
    AppendListItem(list, std::to_string(static_cast<int>(type)));
  }
  std::string rotations;
  for (const BlockRotation& r : stage.BlockRotationList) {
    AppendListItem(rotations, "{\"Pos\": " + GridPosJson(r.Pos) + ", \"Angle\": [" +
                                  std::to_string(r.Angle.x) + "," + std::to_string(r.Angle.y) +
                                  "," + std::to_string(r.Angle.z) + "]}");
  }
  std::string json = "{\"idSet\": {\"groupId\": " + std::to_string(s.id.groupId) +
                     ", \"stageId\": " + std::to_string(s.id.stageId) +
                     ", \"subStageId\": " + std::to_string(s.id.subStageId) +
                     "}, \"Size\": " + GridPosJson(stage.Size) +
                     ", \"SpawnPos\": " + GridPosJson(stage.SpawnPos) + ", \"BlockList\": [" +
                     list + "], \"BottomBlockType\": " + std::to_string(s.bottom) +
                     ", \"StageEffectType\": " + std::to_string(s.effect);
  if (!rotations.empty()) json += ", \"BlockRotationList\": [" + rotations + "]";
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

  // Everything a new process would not know; the data folder stays, but for the record of
  // the stage left unfinished unless `keepResumeRecord` (a case after a case starts afresh).
  void ForgetProcessState(bool keepResumeRecord = false) {
    if (!keepResumeRecord) ResumeRecordFile::Delete();
    GameContent::SetCurrent(nullptr);
    GameStateHandler::ResetForTests();
    UndoManager::ClearRecords();
    ModelProvider::Clear();
    PreferenceStore::Discard();
    PrefsManager::ClearCache();
    PrefsListManager::ClearCache();
    ClearedStageIdList::DropCache();
    BestMoveCountRecord::DropCache();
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
  // Boots a catalogue of one stage, 1-1, drawn as `layers`, takes its tutorial card away
  // and runs until play begins.
  bool StartOnLayers(std::vector<std::string> layers) {
    if (!BootGame({{{1, 1, 0}, std::move(layers)}}, {1, 1, 0})) return false;
    DropTutorials();
    return FramesUntilState(GameStateHandler::GameState::Play, 200) >= 0;
  }
  // One move by its key; true once the turn has ended.
  bool PlayTurn(Key key) {
    Tap(key);
    return FramesUntil([] { return !InputRouter::IsActionDoing(); }, 300) >= 0;
  }
  // Frames until the hub reaches `state`; how many ran, or -1.
  int FramesUntilState(GameStateHandler::GameState state, int limit = 6000) {
    return FramesUntil([state] { return GameStateHandler::Current() == state; }, limit);
  }

  std::filesystem::path dataDir;
};

}  // namespace tw::test

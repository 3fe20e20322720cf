#pragma once

#include <filesystem>
#include <optional>

#include "common/services/audio/bgm_clip_database.h"
#include "common/services/audio/se_clip_database.h"

namespace tw {

// Both clip tables, as authored in one JSON file next to the sounds:
//   {"bgm": [{"name": "MainGame", "file": "bgm_main_game.ogg", "defaultVolume": 0.5}],
//    "se":  [{"name": "UNDO", "file": "se_undo.ogg", "defaultVolume": 0.5}, ...]}
// Clips are read through AudioClips from the file's folder.
struct ClipTables {
  static constexpr const char* FILE_NAME = "clips.json";

  BGMClipDatabase bgm;
  SEClipDatabase se;

  // Nothing (and an error naming the file) when the file cannot be read as a table. A bad
  // entry is reported with its position and left out; a missing sound file is reported and
  // its entry kept silent, so the rest of the game's sound still plays.
  static std::optional<ClipTables> Load(const std::filesystem::path& file);
};

}  // namespace tw

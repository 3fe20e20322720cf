#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/services/audio/clip_tables.h"
#include "common/services/localization/localized_text_table.h"
#include "game/stage_data/stage_data_holder.h"

namespace tw {

// What the program reads before any scene starts: the stage catalogue, the sound tables
// and the interface texts. The scenes built later take it from here.
struct GameContent {
  std::shared_ptr<StageDataHolder> stages;
  std::shared_ptr<const StageColorDataHolder> colors;
  ClipTables clips;
  LocalizedTextTable texts;

  // The folder of the shipped data: the installed copy beside the program
  // (BIN/../share/tumbleweld), else the source tree's content folder of this build.
  static std::filesystem::path Directory();
  // The shipped catalogue file.
  static std::filesystem::path DefaultStagesFile();
  // The font that ships with the data folder, else the one this build made.
  static std::filesystem::path FontFile();
  // The baked pictures that ship with the data folder, else the ones this build baked.
  static std::filesystem::path ArtDirectory();
  // Reads the catalogue (refused as a whole, with the loader's message in `error`) and the
  // sound tables and the texts (a broken table is reported and the game runs without what
  // it could not read).
  static std::optional<GameContent> Load(const std::filesystem::path& stagesFile,
                                         std::string& error);

  static const std::shared_ptr<const GameContent>& Current();
  static void SetCurrent(std::shared_ptr<const GameContent> content);
};

}  // namespace tw

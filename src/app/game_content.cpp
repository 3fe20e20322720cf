/*
 * Finds the folder with the game's data, loads stages, colours, sounds and texts from it, and
 * keeps one loaded set as the current one for the whole process. Loading and publishing are
 * separate steps: Load returns a value, and nothing sees it through Current until SetCurrent is
 * called.
 */
#include "app/game_content.h"

#include <system_error>

#include "engine/platform/executable_directory.h"
#include "engine/ui/baked_art.h"
#include "engine/ui/font.h"

namespace tw {

namespace {
// Holds null until the first SetCurrent. Being a local static, it is built on first use, so it is
// ready even for callers that run during static initialization.
std::shared_ptr<const GameContent>& Slot() {
  static std::shared_ptr<const GameContent> current;
  return current;
}
}  // namespace

std::filesystem::path GameContent::Directory() {
  // Looked up once; the answer stays the same for the rest of the process.
  static const std::filesystem::path dir = [] {
    const std::filesystem::path exe = ExecutableDirectory();
    if (!exe.empty()) {
      const std::filesystem::path installed =
          (exe / ".." / TW_INSTALLED_DATA_DIR).lexically_normal();
      std::error_code ec;
      // The stage catalogue serves as the sign of an installed copy; without it the folder set at
      // build time is used.
      if (std::filesystem::is_regular_file(installed / "stages" / "stages.json", ec))
        return installed;
    }
    return std::filesystem::path(TW_CONTENT_DIR);
  }();
  return dir;
}

std::filesystem::path GameContent::DefaultStagesFile() {
  return Directory() / "stages" / "stages.json";
}

std::filesystem::path GameContent::FontFile() {
  const std::filesystem::path shipped = Directory() / "fonts" / Font::DefaultFile().filename();
  std::error_code ec;
  return std::filesystem::is_regular_file(shipped, ec) ? shipped : Font::DefaultFile();
}

std::filesystem::path GameContent::ArtDirectory() {
  const std::filesystem::path shipped = Directory() / "art";
  std::error_code ec;
  return std::filesystem::is_directory(shipped, ec) ? shipped : BakedArt::Directory();
}

std::optional<GameContent> GameContent::Load(const std::filesystem::path& stagesFile,
                                             std::string& error) {
  // Only a catalogue that cannot be read makes Load fail.
  std::optional<StageCatalogue> catalogue = StageCatalogue::Load(stagesFile, error);
  if (!catalogue) return std::nullopt;
  GameContent content;
  content.stages = std::move(catalogue->stages);
  content.colors = std::move(catalogue->colors);
  const std::filesystem::path clips = Directory() / "sounds" / ClipTables::FILE_NAME;
  if (std::optional<ClipTables> tables = ClipTables::Load(clips))
    content.clips = std::move(*tables);
  content.texts.LoadFile(Directory() / LocalizedTextTable::FILE_NAME);
  return content;
}

const std::shared_ptr<const GameContent>& GameContent::Current() {
  return Slot();
}

void GameContent::SetCurrent(std::shared_ptr<const GameContent> content) {
  Slot() = std::move(content);
}

}  // namespace tw

#include "app/game_content.h"

namespace tw {

namespace {
std::shared_ptr<const GameContent>& Slot() {
  static std::shared_ptr<const GameContent> current;
  return current;
}
}  // namespace

std::filesystem::path GameContent::DefaultStagesFile() {
  return std::filesystem::path(TW_CONTENT_DIR) / "stages" / "stages.json";
}

std::optional<GameContent> GameContent::Load(const std::filesystem::path& stagesFile,
                                             std::string& error) {
  std::optional<StageCatalogue> catalogue = StageCatalogue::Load(stagesFile, error);
  if (!catalogue) return std::nullopt;
  GameContent content;
  content.stages = std::move(catalogue->stages);
  content.colors = std::move(catalogue->colors);
  const std::filesystem::path clips =
      std::filesystem::path(TW_CONTENT_DIR) / "sounds" / ClipTables::FILE_NAME;
  if (std::optional<ClipTables> tables = ClipTables::Load(clips))
    content.clips = std::move(*tables);
  content.texts.LoadFile(std::filesystem::path(TW_CONTENT_DIR) / LocalizedTextTable::FILE_NAME);
  return content;
}

const std::shared_ptr<const GameContent>& GameContent::Current() {
  return Slot();
}

void GameContent::SetCurrent(std::shared_ptr<const GameContent> content) {
  Slot() = std::move(content);
}

}  // namespace tw

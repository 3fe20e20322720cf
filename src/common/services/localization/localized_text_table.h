#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/services/localization/text_localizer.h"

namespace tw {

// The interface texts of content/texts: an id per text, one entry per language, for the
// scenes to put on their TextLocalizers. Format:
//   { "texts": { "game.setting.retry": { "Ja": "リトライ", "En": "Retry" }, ... } }
class LocalizedTextTable {
 public:
  static constexpr const char* FILE_NAME = "texts/ui_texts.json";

  // Reads a texts file; false (and logged, naming the file and the text) when it is broken.
  // Entries that read are kept even if others do not.
  bool LoadFile(const std::filesystem::path& file);
  bool LoadText(std::string_view text, const std::string& sourceName);

  bool Has(std::string_view id) const { return texts.find(id) != texts.end(); }
  // The entries of `id`; empty (and logged) for an unknown id.
  std::vector<LocalizedTextData> Get(std::string_view id) const;
  int Count() const { return static_cast<int>(texts.size()); }

 private:
  std::map<std::string, std::vector<LocalizedTextData>, std::less<>> texts;
};

}  // namespace tw

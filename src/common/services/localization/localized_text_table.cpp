/*
 * Loads interface texts from JSON into a map from id to language entries, from which Get hands out
 * copies. LoadFile only reads the file and passes it to LoadText, which does the checking. A
 * broken document adds nothing, while a broken entry is skipped and makes the result false.
 */
#include "common/services/localization/localized_text_table.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace tw {

bool LocalizedTextTable::LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("cannot open the texts file " + file.string());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), file.string());
}

bool LocalizedTextTable::LoadText(std::string_view text, const std::string& sourceName) {
  using nlohmann::json;
  // The last argument turns exceptions off: bad JSON comes back as a discarded value.
  json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) {
    Log::Error("the texts file " + sourceName + " is not valid JSON");
    return false;
  }
  // root.end() stands for "not found" in both cases, so one test below covers a root that is no
  // object and a missing key.
  auto list = root.is_object() ? root.find("texts") : root.end();
  if (list == root.end() || !list->is_object()) {
    Log::Error("the texts file " + sourceName + " has no \"texts\" object");
    return false;
  }
  bool ok = true;
  for (auto it = list->begin(); it != list->end(); ++it) {
    if (!it->is_object()) {
      Log::Error(sourceName + ": text \"" + it.key() + "\" is not an object of languages");
      ok = false;
      continue;
    }
    std::vector<LocalizedTextData> entries;
    for (auto language = it->begin(); language != it->end(); ++language) {
      auto parsed = LocalizeManager::ParseLanguage(language.key());
      if (!parsed || !language->is_string()) {
        Log::Error(sourceName + ": text \"" + it.key() + "\" has a bad entry \"" + language.key() +
                   "\"");
        ok = false;
        continue;
      }
      entries.push_back({*parsed, language->get<std::string>()});
    }
    // Replaces the id's whole list: loading a second file with only "En" for an id drops its
    // earlier "Ja". An id whose entries were all bad is stored with an empty list.
    texts.insert_or_assign(it.key(), std::move(entries));
  }
  return ok;
}

std::vector<LocalizedTextData> LocalizedTextTable::Get(std::string_view id) const {
  auto it = texts.find(id);
  if (it == texts.end()) {
    Log::Error("unknown text id: " + std::string(id));
    return {};
  }
  return it->second;
}

}  // namespace tw

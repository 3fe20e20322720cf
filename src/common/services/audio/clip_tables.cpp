/*
 * Reads a JSON clip table into the music and effect databases. Load opens and parses the file and
 * walks its two lists; ReadEntry checks the shape of an entry before its name is matched to the
 * enum and its clip is fetched. Failures of the file as a whole return nothing, while a bad list
 * or entry is logged and skipped.
 */
#include "common/services/audio/clip_tables.h"

#include <fmt/core.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace tw {

namespace {

struct Entry {
  std::string name;
  std::string fileName;
  float volume = 0.5f;
};

// One entry of a list, or nothing (reported) when it is malformed.
std::optional<Entry> ReadEntry(const std::string& file, const char* list, size_t index,
                               const nlohmann::json& j) {
  // Logs the position, counted from 0, and returns nullopt, so a failed check needs only one
  // return.
  auto bad = [&](const std::string& why) {
    Log::Error(fmt::format("Audio: {}: {}[{}]: {}", file, list, index, why));
    return std::nullopt;
  };
  if (!j.is_object()) return bad("not an object");
  // The type is tested before the value is read, because get throws on a mismatch and nothing here
  // catches it.
  if (!j.contains("name") || !j["name"].is_string()) return bad("\"name\" missing");
  if (!j.contains("file") || !j["file"].is_string() || j["file"].get<std::string>().empty()) {
    return bad("\"file\" missing");
  }
  // The volume stays at 0.5 unless the entry gives its own.
  Entry e{j["name"].get<std::string>(), j["file"].get<std::string>()};
  if (j.contains("defaultVolume")) {
    const auto& v = j["defaultVolume"];
    // Both ends are allowed; 1.2 or a string rejects the whole entry and is not clamped.
    if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 1.0) {
      return bad("\"defaultVolume\" must be a number from 0 to 1");
    }
    e.volume = v.get<float>();
  }
  return e;
}

}  // namespace

std::optional<ClipTables> ClipTables::Load(const std::filesystem::path& path) {
  const std::string file = path.string();
  std::ifstream in(path);
  if (!in) {
    Log::Error(
        fmt::format("Audio: clip table {} cannot be opened; the game runs without sound", file));
    return std::nullopt;
  }
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    Log::Error(fmt::format("Audio: clip table {} is not valid JSON: {}", file, e.what()));
    return std::nullopt;
  }
  if (!root.is_object()) {
    Log::Error(fmt::format("Audio: clip table {} must be an object with \"bgm\" and \"se\"", file));
    return std::nullopt;
  }
  // Has to come before the entries are read, since their clips are fetched by file name from this
  // folder.
  AudioClips::SetRoot(path.parent_path());

  ClipTables tables;
  auto lists = [&](const char* key) -> const nlohmann::json* {
    // A missing list is accepted silently and leaves its table empty; one of the wrong type is
    // logged as well.
    if (!root.contains(key)) return nullptr;
    if (!root[key].is_array()) {
      Log::Error(fmt::format("Audio: {}: \"{}\" must be a list", file, key));
      return nullptr;
    }
    return &root[key];
  };
  if (const auto* bgm = lists("bgm")) {
    for (size_t i = 0; i < bgm->size(); ++i) {
      auto e = ReadEntry(file, "bgm", i, (*bgm)[i]);
      if (!e) continue;
      const auto name = ParseBGMClipName(e->name);
      // None parses as a known name, so it needs its own test to stay out of the table.
      if (!name || *name == BGMClipName::None) {
        Log::Error(fmt::format("Audio: {}: bgm[{}]: unknown music name \"{}\"", file, i, e->name));
        continue;
      }
      // A repeated name is kept, but Find returns the first match, so the earlier entry wins.
      tables.bgm.clipDataList.push_back({*name, AudioClips::Get(e->fileName), e->volume});
    }
  }
  if (const auto* se = lists("se")) {
    for (size_t i = 0; i < se->size(); ++i) {
      auto e = ReadEntry(file, "se", i, (*se)[i]);
      if (!e) continue;
      const auto name = ParseSEClipName(e->name);
      if (!name || *name == SEClipName::None) {
        Log::Error(fmt::format("Audio: {}: se[{}]: unknown effect name \"{}\"", file, i, e->name));
        continue;
      }
      tables.se.clipDataList.push_back({*name, AudioClips::Get(e->fileName), e->volume});
    }
  }
  return tables;
}

}  // namespace tw

/*
 * Turns the title's link file into settings that can be used even when reading fails: a file that
 * cannot be opened or is not a JSON object is logged and leaves the addresses empty, and each
 * address found goes through OutwardLink::Resolve before it is kept.
 */
#include "title/title_link_settings.h"

#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "title/outward_link.h"

namespace tw {

TitleLinkSettings TitleLinkSettings::Load(const std::filesystem::path& shippedDir) {
  TitleLinkSettings settings;
  settings.shippedDir = shippedDir;
  const std::filesystem::path file = shippedDir / FILE_NAME;
  std::ifstream in(file);
  if (!in) {
    Log::Error(fmt::format("リンク設定を開けません: {}", file.string()));
    return settings;
  }
  // With exceptions turned off, broken JSON gives a discarded value, which is no object and so
  // fails the next check.
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_object()) {
    Log::Error(fmt::format("リンク設定が JSON のオブジェクトではありません: {}", file.string()));
    return settings;
  }
  auto read = [&](const char* key, std::string& out) {
    auto it = json.find(key);
    // An absent key is not logged; its address just stays empty.
    if (it == json.end()) return;
    if (!it->is_string()) {
      Log::Error(fmt::format("リンク設定の {} が文字列ではありません: {}", key, file.string()));
      return;
    }
    out = OutwardLink::Resolve(it->get<std::string>(), shippedDir);
  };
  read("POLICY_URL", settings.POLICY_URL);
  read("RECOMMEND_APP_URL", settings.RECOMMEND_APP_URL);
  read("TWITTER_URL", settings.TWITTER_URL);
  return settings;
}

}  // namespace tw

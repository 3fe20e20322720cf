#pragma once

#include <filesystem>
#include <string>

namespace tw {

// The title menu's three outward addresses, read from content/links/links.json:
//   { "POLICY_URL": "privacy/privacy.html", "RECOMMEND_APP_URL": "", "TWITTER_URL": "" }
// Each is an https address or a page under the data folder; an empty one hides its button.
struct TitleLinkSettings {
  static constexpr const char* FILE_NAME = "links/links.json";

  // Ready to open (OutwardLink::Resolve): https or file://, or empty.
  std::string POLICY_URL;
  std::string RECOMMEND_APP_URL;
  std::string TWITTER_URL;
  // The data folder the shipped pages lie in.
  std::filesystem::path shippedDir;

  // Reads `shippedDir`/FILE_NAME. A missing or broken file, or an address that cannot be
  // opened, is logged with the file and key named, and leaves that address empty.
  static TitleLinkSettings Load(const std::filesystem::path& shippedDir);
};

}  // namespace tw

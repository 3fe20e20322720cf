/*
 * Works out the language code on each call, so a changed override counts at once; both sources
 * pass through Lower, and only "en" is used as written.
 */
#include "engine/platform/system_language.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/platform_backend.h"

namespace tw {

namespace {
std::optional<std::string>& Override() {
  static std::optional<std::string> code;
  return code;
}

// Taking unsigned char keeps bytes above 127 from reaching std::tolower as negative values, which
// is undefined.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

void SetSystemLanguageOverride(std::optional<std::string> code) {
  Override() = code ? std::optional<std::string>(Lower(*code)) : std::nullopt;
}

std::string SystemLanguage() {
  if (Override()) return *Override();
  PlatformBackend* backend = PlatformBackend::Installed();
  const std::optional<std::string> preferred =
      backend ? backend->PreferredLanguage() : std::nullopt;
  return preferred ? Lower(*preferred) : "en";
}

}  // namespace tw

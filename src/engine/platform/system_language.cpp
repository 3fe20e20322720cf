#include "engine/platform/system_language.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace tw {

namespace {
std::optional<std::string>& Override() {
  static std::optional<std::string> code;
  return code;
}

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
  std::string result = "en";
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language) result = Lower(locales[0].language);
    SDL_free(locales);
  }
  return result;
}

}  // namespace tw

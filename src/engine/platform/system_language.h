#pragma once

#include <optional>
#include <string>

namespace tw {

// The system language as a lower-case ISO 639-1 code ("ja", "en", ...), from the platform's
// preferred locales; "en" when it cannot tell. An override (the --lang option) wins.
std::string SystemLanguage();
void SetSystemLanguageOverride(std::optional<std::string> code);

}  // namespace tw

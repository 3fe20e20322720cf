/*
 * Holds the one language property of the process and links it to the stored preference. Start
 * fills it from the preference or the system, SetLanguage changes both, and LanguageProperty
 * forwards reads and subscriptions to it without exposing a setter.
 */
#include "common/services/localization/localize_manager.h"

#include <string>

#include "common/services/prefs_manager.h"
#include "engine/platform/system_language.h"

namespace tw {

namespace {

using Language = LocalizeManager::Language;

// Created at first use with the enumeration's first member.
ObservableProperty<Language>& Current() {
  static ObservableProperty<Language> property(Language::Ja);
  return property;
}

}  // namespace

Language LocalizeManager::LanguageProperty::Value() const {
  return Current().Value();
}

Subscription LocalizeManager::LanguageProperty::Subscribe(
    std::function<void(const Language&)> handler) const {
  return Current().Subscribe(std::move(handler));
}

Subscription LocalizeManager::LanguageProperty::SubscribeChanges(
    std::function<void(const Language&)> handler) const {
  return Current().SubscribeChanges(std::move(handler));
}

void LocalizeManager::SetLanguage(Language language) {
  Current().Set(language);
  PrefsManager::SetString(PREF_KEY_LANGUAGE_SETTING, LanguageName(language));
}

Language LocalizeManager::GetLanguageSetting() {
  if (PrefsManager::HasKeyString(PREF_KEY_LANGUAGE_SETTING)) {
    // Text that does not parse falls through to the system language and is left in the
    // preferences.
    if (auto stored = ParseLanguage(PrefsManager::GetString(PREF_KEY_LANGUAGE_SETTING, ""))) {
      return *stored;
    }
  }
  return GetSystemLanguage();
}

Language LocalizeManager::GetSystemLanguage() {
  return SystemLanguage() == "ja" ? Language::Ja : Language::En;
}

std::string_view LocalizeManager::LanguageName(Language language) {
  switch (language) {
    case Language::Ja:
      return "Ja";
    case Language::En:
      return "En";
  }
  // Reached only by a value outside the enumeration, such as one made by a cast.
  return "Ja";
}

std::optional<Language> LocalizeManager::ParseLanguage(std::string_view text) {
  // The match is exact and case-sensitive: "ja" gives nothing.
  if (text == "Ja" || text == "0") return Language::Ja;
  if (text == "En" || text == "1") return Language::En;
  return std::nullopt;
}

void LocalizeManager::ResetCurrentLanguage() {
  // The stored preference is not touched.
  Current().Set(Language::Ja);
}

void LocalizeManager::Start() {
  // Sets the property directly, not through SetLanguage, so a system language is not saved as if
  // the player had chosen it.
  Current().Set(GetLanguageSetting());
}

}  // namespace tw

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/reactive/subject.h"
#include "engine/reactive/subscription.h"
#include "engine/scene/component.h"

namespace tw {

// The interface language. The property lives for the whole process; the component (in the
// first scene) applies the stored choice, or the system language, before its first frame.
class LocalizeManager : public Component {
 public:
  enum class Language : int32_t { Ja = 0, En = 1 };

  static constexpr std::string_view PREF_KEY_LANGUAGE_SETTING = "LANGUAGE_SETTING";

  // Read-only view of the current language.
  class LanguageProperty {
   public:
    Language Value() const;
    // Delivers the current value at once, then every change.
    Subscription Subscribe(std::function<void(const Language&)> handler) const;
    Subscription SubscribeChanges(std::function<void(const Language&)> handler) const;
  };
  static LanguageProperty CurrentLanguage() { return {}; }

  // Switches (subscribers hear of a change) and stores the choice as "Ja" or "En".
  static void SetLanguage(Language language);
  // The stored choice if it reads as a language, else the system language.
  static Language GetLanguageSetting();
  // Japanese systems get Ja, every other language En.
  static Language GetSystemLanguage();

  static std::string_view LanguageName(Language language);
  // A member name ("Ja", "En") or its number ("0", "1"); nothing for anything else.
  static std::optional<Language> ParseLanguage(std::string_view text);

  // Back to the first state of the process (Ja, nothing applied); for tests.
  static void ResetCurrentLanguage();

 protected:
  void Start() override;
};

}  // namespace tw

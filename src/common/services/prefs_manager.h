#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// Culture-independent number texts shared by the preference stores: "." is the decimal
// point whatever the device's region, and white space around a number is accepted.
namespace prefs_text {
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// Shortest texts that read back as the same value.
std::string FormatInt(int32_t value);
std::string FormatFloat(float value);
std::string FormatDouble(double value);
}  // namespace prefs_text

// Single settings in front of the preference store, with a cache per value type so a
// setting polled every frame costs a map lookup. Writes are not flushed: the store saves
// them with the next Save (the app saves when it quits or goes to the background).
class PrefsManager {
 public:
  static void SetInt(std::string_view key, int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetDouble(std::string_view key, double value);
  static void SetString(std::string_view key, std::string_view value);
  static void SetBool(std::string_view key, bool value);

  static int32_t GetInt(std::string_view key, int32_t defaultValue);
  static float GetFloat(std::string_view key, float defaultValue);
  static double GetDouble(std::string_view key, double defaultValue);
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static bool GetBool(std::string_view key, bool defaultValue);

  static bool HasKeyInt(std::string_view key);
  static bool HasKeyFloat(std::string_view key);
  static bool HasKeyDouble(std::string_view key);
  static bool HasKeyString(std::string_view key);
  static bool HasKeyBool(std::string_view key);

  static void DeleteInt(std::string_view key);
  static void DeleteFloat(std::string_view key);
  static void DeleteDouble(std::string_view key);
  static void DeleteString(std::string_view key);
  static void DeleteBool(std::string_view key);

  // Forgets the cached values; the next reads go to the store (a restart in tests).
  static void ClearCache();
};

}  // namespace tw

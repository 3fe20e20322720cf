#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// Lists of ints, floats, doubles, texts and bools, each kept as one text under its key:
// the elements joined by "," (no escaping, no header; an empty list is the empty text).
// Elements that do not read back are skipped. Every set and append saves the store at once.
class PrefsListManager {
 public:
  static constexpr std::string_view SEPARATOR = ",";

  static void SetIntList(std::string_view key, std::vector<int32_t> list);
  static void SetFloatList(std::string_view key, std::vector<float> list);
  static void SetDoubleList(std::string_view key, std::vector<double> list);
  static void SetStringList(std::string_view key, std::vector<std::string> list);
  static void SetBoolList(std::string_view key, std::vector<bool> list);

  static void AddIntToList(std::string_view key, int32_t value);
  static void AddFloatToList(std::string_view key, float value);
  static void AddDoubleToList(std::string_view key, double value);
  static void AddStringToList(std::string_view key, std::string_view value);
  static void AddBoolToList(std::string_view key, bool value);

  // A copy of the list (empty when the key is absent).
  static std::vector<int32_t> GetIntList(std::string_view key);
  static std::vector<float> GetFloatList(std::string_view key);
  static std::vector<double> GetDoubleList(std::string_view key);
  static std::vector<std::string> GetStringList(std::string_view key);
  static std::vector<bool> GetBoolList(std::string_view key);

  static bool HasKeyInt(std::string_view key);
  static bool HasKeyFloat(std::string_view key);
  static bool HasKeyDouble(std::string_view key);
  static bool HasKeyString(std::string_view key);
  static bool HasKeyBool(std::string_view key);

  static void DeleteKeyInt(std::string_view key);
  static void DeleteKeyFloat(std::string_view key);
  static void DeleteKeyDouble(std::string_view key);
  static void DeleteKeyString(std::string_view key);
  static void DeleteKeyBool(std::string_view key);

  template <class T>
  static std::string ConvertToString(const std::vector<T>& list) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
      if (i > 0) text += SEPARATOR;
      text += ElementText(static_cast<T>(list[i]));
    }
    return text;
  }
  static std::vector<int32_t> ConvertToIntList(std::string_view text);
  static std::vector<float> ConvertToFloatList(std::string_view text);
  static std::vector<double> ConvertToDoubleList(std::string_view text);
  static std::vector<std::string> ConvertToStringList(std::string_view text);
  static std::vector<bool> ConvertToBoolList(std::string_view text);

  // Forgets the cached lists; the next reads go to the store (a restart in tests).
  static void ClearCache();

 private:
  static std::string ElementText(int32_t value);
  static std::string ElementText(float value);
  static std::string ElementText(double value);
  static std::string ElementText(const std::string& value);
  static std::string ElementText(bool value);
};

}  // namespace tw

#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace tw {

// Persistent key-value preferences (int, float and string values) kept in one file of the
// data folder. Changes live in memory until Save, which replaces the file as a whole: a
// temporary file is written and synced, then renamed over the old one, so a crash leaves
// either the old or the new file. A file that cannot be read is kept aside under a new name
// and the store starts with what could be read (nothing, usually).
class PreferenceStore {
 public:
  static constexpr const char* FILE_NAME = "prefs.json";
  // Files larger than this are not read: no preference file of ours comes near it.
  static constexpr std::uintmax_t MAX_FILE_SIZE = 16u * 1024u * 1024u;

  // The process store on DataDirectory()/prefs.json, loaded at first use.
  static PreferenceStore& I();
  // Forgets the process store without saving it; the next I() loads the file again
  // (a restart in tests, or a changed data folder).
  static void Discard();
  // Saves the process store if one was loaded (at program exit).
  static void SaveCurrent();

  explicit PreferenceStore(std::filesystem::path file);
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  // A key that is absent or holds another type gives `defaultValue`.
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the file if anything changed since the last save. False (and logged) when the
  // file could not be written; the old file is then untouched and a later Save retries.
  bool Save();
  bool IsDirty() const { return dirty; }
  const std::filesystem::path& FilePath() const { return file; }
  int KeyCount() const { return static_cast<int>(values.size()); }

 private:
  using Value = std::variant<int32_t, float, std::string>;

  void Load();
  void KeepAside(const std::string& reason);
  std::string Serialize() const;

  std::filesystem::path file;
  std::map<std::string, Value, std::less<>> values;
  bool dirty = false;
};

// Replaces `file` by `text` as a whole: a synced temporary file renamed over the old one,
// then the folder synced. On failure the old file is untouched and `error` says why.
bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text,
                         std::string* error = nullptr);

namespace detail {
// Called by WriteFileAtomically after the temporary file is complete and synced, before the rename;
// tests stop the process there to show that the old file survives.
extern void (*preferenceStoreBeforeRename)();
}  // namespace detail

}  // namespace tw

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tw {

// Persistent key-value preferences (int, float and string values) kept in one file of the
// data folder. Changes live in memory until Save, which replaces the file as a whole: a
// temporary file is written and synced, then renamed over the old one, so a crash leaves
// either the old or the new file.
//
// Several processes may share the data folder: a save holds an exclusive lock on the
// folder, reads the file again and merges it: keys this process set or deleted since its
// last save keep its value (or stay deleted), with a merge rule for a key deciding the
// value where one is set; every other key takes the file's value.
//
// An entry this version cannot read (another type, a newer kind of value) is kept as it is
// and written back unchanged. A file that cannot be read at all is kept aside under a new
// name and the store starts empty. Reading a key as a type other than the one it holds
// gives the default, is reported once and keeps a copy of the entry aside, because the
// next write of that key replaces it.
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

  // Decides a key's value at a save when this process set it and the file holds another
  // text: gets this process's text and the file's, returns the text to write.
  using MergeRule = std::function<std::string(const std::string& mine, const std::string& file)>;
  static void SetMergeRule(std::string key, MergeRule rule);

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

 public:
  // An entry of the file this version does not read, as JSON text.
  struct Foreign {
    std::string entry;
  };

 private:
  using Value = std::variant<int32_t, float, std::string, Foreign>;
  using Values = std::map<std::string, Value, std::less<>>;

  // A store of these values on `file`, not read from it.
  PreferenceStore(std::filesystem::path file, Values values);

  enum class FileState { Missing, Read, Unreadable };
  // Reads the file into `out` and `outKeyless`; when Unreadable, `reason` says why and
  // nothing read is to be trusted. `report` logs each entry this version does not read.
  static FileState ReadFile(const std::filesystem::path& file, Values& out,
                            std::vector<std::string>& outKeyless, std::string& reason, bool report);
  void Load();
  void KeepFileAside(const std::string& reason, const std::string& what) const;
  void MergeFile(const Values& onDisk, const std::vector<std::string>& keylessOnDisk,
                 bool fileWasRead);
  void MarkChanged(std::string_view key);
  void ReportWrongType(std::string_view key, const char* wanted) const;
  std::string Serialize() const;

  std::filesystem::path file;
  Values values;
  // Entries without a readable key, written back as they are.
  std::vector<std::string> keyless;
  // What this process changed since its last save.
  std::set<std::string, std::less<>> changed;
  std::set<std::string, std::less<>> deleted;
  bool deletedAll = false;
  mutable std::set<std::string, std::less<>> reportedWrongType;
  bool dirty = false;
};

// Replaces `file` by `text` as a whole: a synced temporary file renamed over the old one,
// then the folder synced. On failure the old file is untouched and `error` says why.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text,
                         std::string* error = nullptr);

// One file replaced as a whole again and again, as WriteFileAtomically does. Its names are
// made once, here, so a Replace allocates nothing (the resume record is saved after every
// turn); only a failure's message is built, and only when `error` asks for it.
class AtomicFile {
 public:
  explicit AtomicFile(const std::filesystem::path& file);

  bool Replace(std::string_view text, std::string* error = nullptr);
  // No file afterwards (none there is no failure); false, with `error` when given, else.
  bool Remove(std::string* error = nullptr);
  const std::string& Path() const { return file; }

  // Removes the temporaries killed processes left beside `file`: plain files named as ours,
  // of a process that no longer runs or of this one's number (a process before it had it).
  // Another running process's are its saves in progress and stay. Call it before this
  // process writes `file`.
  static void RemoveLeftTemporaries(const std::filesystem::path& file);

 private:
  // Opens a new temporary file, naming it in `temporary`; -1 (errno set) when none opens.
  int OpenTemporary();

  std::string file;
  // The folder that holds it ("." for a bare name); `makeFolder` when it is named.
  std::string folder;
  bool makeFolder = false;
  // "<file>.tmp-<pid>-<n>": unique per process and save, so processes never write into each
  // other's and nothing left under such a name blocks a save. Room is kept for the longest.
  std::string temporary;
};

namespace detail {
// Called by WriteFileAtomically after the temporary file is complete and synced, before the rename;
// tests stop the process there to show that the old file survives.
extern void (*preferenceStoreBeforeRename)();
// False skips the syncs to the disk (fuzzing writes thousands of files a second).
extern bool syncWrites;
}  // namespace detail

}  // namespace tw

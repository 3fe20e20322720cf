/*
 * Keeps typed preferences in memory and in one JSON file that several processes may share. Setters
 * record the value and the key touched; Save then locks the folder, reads the file again, merges
 * in what others wrote and replaces the file by renaming a finished temporary over it. Load and
 * Save both read through ReadFile, which gives the whole list or a reason, and a file it cannot
 * read is renamed aside. AtomicFile does the writing; it takes no lock of its own.
 */
#include "engine/platform/preference_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/message_text.h"
#include "engine/platform/data_directory.h"

namespace tw {

namespace detail {
// Called when the temporary is complete but not yet renamed, the moment at which an interrupted
// save leaves the old file and a temporary side by side. Null means no call.
void (*preferenceStoreBeforeRename)() = nullptr;
// Off, both the file's and the folder's fsync are skipped. The rename still swaps whole files, but
// a power cut may lose the newest one.
bool syncWrites = true;
}  // namespace detail

namespace {

using nlohmann::json;

constexpr const char* FORMAT_NAME = "tumbleweld-preferences";
// ReadFile accepts exactly this number, so raising it makes existing files unreadable unless the
// old number is accepted there too.
constexpr int FORMAT_VERSION = 1;

std::unique_ptr<PreferenceStore>& Current() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}

// Call it straight after the failure: another library call in between may change errno.
std::string ErrnoText() {
  return std::strerror(errno);
}

// JSON text must be UTF-8; anything else is written as hex so no byte is lost.
bool IsJsonText(const std::string& s) {
  // dump() throws on bytes that are not UTF-8, so the exception is the test.
  try {
    (void)json(s).dump();
    return true;
  } catch (const json::exception&) {
    return false;
  }
}

std::string ToHex(const std::string& s) {
  static const char* DIGITS = "0123456789abcdef";
  std::string out;
  out.reserve(s.size() * 2);
  // Unsigned, so that bytes from 128 up do not give a negative index; the byte 195 becomes "c3".
  for (unsigned char c : s) {
    out.push_back(DIGITS[c >> 4]);
    out.push_back(DIGITS[c & 15]);
  }
  return out;
}

std::optional<std::string> FromHex(const std::string& s) {
  if (s.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(s.size() / 2);
  for (size_t i = 0; i < s.size(); i += 2) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(s.data() + i, s.data() + i + 2, value, 16);
    // Both digits must be used: for "4g" the parse succeeds with 4 but stops after one character,
    // and the text is refused.
    if (ec != std::errc() || end != s.data() + i + 2) return std::nullopt;
    out.push_back(static_cast<char>(value));
  }
  return out;
}

std::string FloatText(float value) {
  char buffer[64];
  // Without a precision, to_chars gives the shortest text that reads back as the same float: 0.1f
  // becomes "0.1".
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::optional<float> ParseFloatText(const std::string& s) {
  float value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Text left over after the number, as in "1.5x", makes the whole value invalid.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Reads a text field that may be stored plain or as hex.
std::optional<std::string> ReadText(const json& entry, const char* plainName, const char* hexName) {
  // The plain field wins when both are there, and one of the wrong kind ends the search without a
  // look at the hex field.
  if (auto it = entry.find(plainName); it != entry.end()) {
    if (!it->is_string()) return std::nullopt;
    return it->get<std::string>();
  }
  if (auto it = entry.find(hexName); it != entry.end()) {
    if (!it->is_string()) return std::nullopt;
    return FromHex(it->get<std::string>());
  }
  return std::nullopt;
}

// Local time to the second. Two calls within one second give the same text, which is why AsideName
// can add a number.
std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &parts);
  return buffer;
}

bool WriteAll(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    // One write may take only part of the data: if 4 of 10 bytes go out, the next round offers the
    // other 6. On failure errno is left for the caller.
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Digits of the largest 64-bit number.
constexpr size_t UINT64_DIGITS = 20;

// Appends `n` in decimal; `out` keeps its buffer when it has the room.
void AppendNumber(std::string& out, uint64_t n) {
  char digits[UINT64_DIGITS];
  // to_chars adds no terminator, so the length comes from its end pointer. The error code can be
  // ignored because the largest value fits the array.
  const auto end = std::to_chars(digits, digits + UINT64_DIGITS, n).ptr;
  out.append(digits, static_cast<size_t>(end - digits));
}

// A rename is only durable once the folder that holds the name is synced.
void SyncDirectory(const char* directory) {
  if (!detail::syncWrites) return;
  int fd = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Passed over in silence: the new file is already in its place, and only its durability is in
  // question.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// What the names of the file's temporaries (AtomicFile) begin with.
std::string TempPrefix(const std::filesystem::path& file) {
  // Must agree with the names AtomicFile::OpenTemporary builds, or leftovers are no longer found.
  return file.filename().string() + ".tmp";
}

// The number of the process that wrote a temporary named "<prefix>-<pid>-<n>"; 0 for any
// other name.
pid_t WriterOf(std::string_view name, std::string_view prefix) {
  // With the prefix "a.json.tmp", the name "a.json.tmp-412-7" is cut to "412-7"; the number parse
  // stops at the dash with 412, and "7" passes as the counter. "a.json.tmp-412" and
  // "a.json.tmp-412-x" both give 0.
  if (name.substr(0, prefix.size()) != prefix) return 0;
  name.remove_prefix(prefix.size());
  if (name.empty() || name.front() != '-') return 0;
  name.remove_prefix(1);
  pid_t pid = 0;
  const auto [afterPid, pidError] = std::from_chars(name.data(), name.data() + name.size(), pid);
  // Zero and negative numbers are refused because kill() takes them to mean groups of processes.
  if (pidError != std::errc() || pid <= 0 || afterPid == name.data() + name.size() ||
      *afterPid != '-') {
    return 0;
  }
  const char* counter = afterPid + 1;
  const char* end = name.data() + name.size();
  if (counter == end) return 0;
  return std::all_of(counter, end, [](char c) { return c >= '0' && c <= '9'; }) ? pid : 0;
}

// The files (never folders) beside `file` whose names begin as its temporaries' do, each
// with the process that wrote it (WriterOf).
std::vector<std::pair<std::filesystem::path, pid_t>> Temporaries(
    const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
  const std::string prefix = TempPrefix(file);
  std::vector<std::pair<std::filesystem::path, pid_t>> found;
  // The error_code forms do not throw on a folder that cannot be listed; the loop ends and what
  // was found so far is returned.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    // Looks at the entry itself, not through a link, so a link to a folder is listed like a file.
    if (!std::filesystem::is_directory(it->symlink_status(ec))) {
      found.emplace_back(it->path(), WriterOf(name, prefix));
    }
  }
  return found;
}

// Removes temporary files that no save is writing any more (only call it holding the
// folder's lock: every save writes its temporary under that lock). Folders of such a name
// are left alone; with unique names they are never in the way.
void RemoveStaleTemporaries(const std::filesystem::path& file) {
  std::error_code ec;
  // The writer plays no part here: a temporary whose name gives no process goes too.
  // RemoveLeftTemporaries is the one that asks.
  for (const auto& [path, writer] : Temporaries(file)) std::filesystem::remove(path, ec);
}

// An exclusive lock between processes on the folder that holds the file, for one read or
// one read-merge-write. Without the folder (nothing saved yet) there is nothing to lock.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& file) {
    const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    // The folder is locked rather than the file because each save puts a new file in the old one's
    // place, and a lock on the old one would then guard nothing. Do not nest two of these on one
    // folder: each opens its own descriptor, so the second would wait for the first forever.
    fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // A signal can cut the wait short, so an interrupted call is made again.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FolderLock() {
    // Closing the only descriptor also gives up the lock.
    if (fd >= 0) ::close(fd);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd = -1;
};

// A name beside `file` that nothing uses yet, for a copy kept aside.
std::filesystem::path AsideName(const std::filesystem::path& file, const std::string& what) {
  const std::string base = file.string() + "." + what + "-" + Timestamp();
  std::filesystem::path aside = base;
  // Tries the plain name, then "-1", "-2" and so on. symlink_status makes even a link that leads
  // nowhere count as taken.
  for (int n = 1; n < 1000; ++n) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) break;
    aside = base + "-" + std::to_string(n);
  }
  return aside;
}

// Kept apart from the store, so rules may be set before it is made and survive Discard.
std::map<std::string, PreferenceStore::MergeRule, std::less<>>& MergeRules() {
  static std::map<std::string, PreferenceStore::MergeRule, std::less<>> rules;
  return rules;
}

}  // namespace

PreferenceStore& PreferenceStore::I() {
  auto& store = Current();
  // The path is settled here, at first use: SetDataDirectory must come earlier to count, or be
  // followed by Discard.
  if (!store) store = std::make_unique<PreferenceStore>(DataDirectory() / FILE_NAME);
  return *store;
}

void PreferenceStore::Discard() {
  Current().reset();
}

void PreferenceStore::SaveCurrent() {
  // Makes no store just to save it; without one there is nothing to write.
  if (Current()) Current()->Save();
}

void PreferenceStore::SetMergeRule(std::string key, MergeRule rule) {
  MergeRules().insert_or_assign(std::move(key), std::move(rule));
}

PreferenceStore::PreferenceStore(std::filesystem::path file) : file(std::move(file)) {
  Load();
}

// Save does nothing unless `dirty` is set, and `changed` tells MergeFile that this process's value
// beats the file's. A key deleted and then set again stays in `deleted` as well; MergeFile then
// skips the file's value and the new one stands.
void PreferenceStore::MarkChanged(std::string_view key) {
  changed.emplace(key);
  dirty = true;
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
  // Replaces a value of any type, so a key can turn from text to int here. Setting an equal value
  // still counts as a change.
  values.insert_or_assign(std::string(key), Value(value));
  MarkChanged(key);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  values.insert_or_assign(std::string(key), Value(value));
  MarkChanged(key);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  values.insert_or_assign(std::string(key), Value(std::string(value)));
  MarkChanged(key);
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (const int32_t* v = std::get_if<int32_t>(&it->second)) return *v;
  ReportWrongType(key, "an int");
  return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  // Nothing is converted: a key stored as the int 3 is reported and reads as the default, not as
  // 3.0.
  if (const float* v = std::get_if<float>(&it->second)) return *v;
  ReportWrongType(key, "a float");
  return defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return std::string(defaultValue);
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  ReportWrongType(key, "a text");
  return std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
  // Also true for a value of a kind that is not read, although the getters then return their
  // default.
  return values.find(key) != values.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
  if (auto it = values.find(key); it != values.end()) values.erase(it);
  // Recorded even when this process never saw the key: another one may have saved it.
  deleted.emplace(key);
  changed.erase(std::string(key));
  dirty = true;
}

void PreferenceStore::DeleteAll() {
  values.clear();
  keyless.clear();
  changed.clear();
  // Makes MergeFile return at once, so the next Save does not bring back the file's values, not
  // even those another process wrote.
  deletedAll = true;
  dirty = true;
}

std::string PreferenceStore::Serialize() const {
  json entries = json::array();
  for (const auto& [key, value] : values) {
    if (const Foreign* f = std::get_if<Foreign>(&value)) {
      // The text came from dump() in ReadFile with the key inside it, so parsing it puts the whole
      // entry back.
      entries.push_back(json::parse(f->entry, nullptr, false));
      continue;
    }
    json entry = json::object();
    if (IsJsonText(key)) {
      entry["key"] = key;
    } else {
      entry["keyHex"] = ToHex(key);
    }
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      entry["int"] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      // As text: exact round trip, and infinities and NaN survive (JSON numbers cannot hold them).
      entry["float"] = FloatText(*f);
    } else {
      const std::string& s = std::get<std::string>(value);
      if (IsJsonText(s)) {
        entry["string"] = s;
      } else {
        entry["stringHex"] = ToHex(s);
      }
    }
    entries.push_back(std::move(entry));
  }
  for (const std::string& entry : keyless) entries.push_back(json::parse(entry, nullptr, false));
  json root = {
      {"format", FORMAT_NAME}, {"version", FORMAT_VERSION}, {"values", std::move(entries)}};
  return root.dump(1, '\t') + "\n";
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text,
                         std::string* error) {
  return AtomicFile(file).Replace(text, error);
}

AtomicFile::AtomicFile(const std::filesystem::path& path)
    : file(path.string()),
      folder(path.parent_path().empty() ? "." : path.parent_path().string()),
      makeFolder(!path.parent_path().empty()) {
  // Room for the longest name, so that OpenTemporary need not allocate: a path of 30 characters
  // gets 30 + 5 + 40 + 1 = 76, for the ".tmp-", two numbers of up to 20 digits and the dash
  // between them.
  temporary.reserve(file.size() + std::string_view(".tmp-").size() + 2 * UINT64_DIGITS + 1);
}

int AtomicFile::OpenTemporary() {
  // Shared by every AtomicFile in the process, so two of them, even on different threads, never
  // draw the same number until it wraps; the process number keeps other processes apart. Only
  // uniqueness matters, so relaxed order is enough.
  static std::atomic<unsigned> counter{0};
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary.assign(file);
    temporary.append(".tmp-");
    AppendNumber(temporary, static_cast<uint64_t>(::getpid()));
    temporary.push_back('-');
    AppendNumber(temporary, counter.fetch_add(1, std::memory_order_relaxed));
    // The temporary lies beside the target because a rename cannot cross file systems. O_EXCL
    // refuses a name that already exists instead of writing into it.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // A taken name moves on to the next number. Any other error stops at once, with errno intact:
    // Replace looks for ENOENT in it.
    if (fd < 0 && errno != EEXIST && errno != EISDIR) break;
  }
  return fd;
}

// The order is what keeps the file whole: the text is written, synced and closed under the
// temporary name, and only then renamed, so a reader finds either the old text or the new. Each
// failure before or at the rename removes the temporary and leaves the old file.
bool AtomicFile::Replace(std::string_view text, std::string* error) {
  // Messages are only made for a caller that wants them: nothing else here allocates.
  auto fail = [error](const char* what, const std::string& path, int err) {
    if (error) *error = std::string(what) + " " + path + ": " + std::strerror(err);
    return false;
  };
  int fd = OpenTemporary();
  if (fd < 0 && errno == ENOENT && makeFolder) {
    // The folder is made when first missing, not looked for at every save.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    fd = OpenTemporary();
  }
  if (fd < 0) return fail("cannot write", temporary, errno);
  // Keeps the first error, since the calls that follow may change errno.
  int failure = WriteAll(fd, text) ? 0 : errno;
  if (failure == 0 && detail::syncWrites && ::fsync(fd) != 0) failure = errno;
  // Closes whatever happened before, so the descriptor is not lost; an error here counts only when
  // nothing failed earlier.
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure != 0) {
    ::unlink(temporary.c_str());
    return fail("cannot write", temporary, failure);
  }
  if (detail::preferenceStoreBeforeRename) detail::preferenceStoreBeforeRename();
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    // Saved before unlink can change it.
    const int why = errno;
    ::unlink(temporary.c_str());
    return fail("cannot replace", file, why);
  }
  SyncDirectory(folder.c_str());
  return true;
}

bool AtomicFile::Remove(std::string* error) {
  // Both codes mean that there is no such file, which is the state asked for.
  if (std::remove(file.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR) return true;
  const int why = errno;
  if (error) *error = "cannot delete " + file + ": " + std::strerror(why);
  return false;
}

void AtomicFile::RemoveLeftTemporaries(const std::filesystem::path& file) {
  // Temporaries bearing this process's own number count as left over, so call this before the
  // process starts writing the file. Names that give no writer are kept.
  const pid_t self = ::getpid();
  std::error_code ec;
  for (const auto& [path, writer] : Temporaries(file)) {
    // A signal to no one: only asks whether that process runs (EPERM: it does, not ours).
    const bool running = writer != self && (::kill(writer, 0) == 0 || errno == EPERM);
    if (writer > 0 && !running) std::filesystem::remove(path, ec);
  }
}

PreferenceStore::FileState PreferenceStore::ReadFile(const std::filesystem::path& file, Values& out,
                                                     std::vector<std::string>& outKeyless,
                                                     std::string& reason, bool report) {
  // Both outputs are emptied here and again on failure, so a caller never gets half a list.
  out.clear();
  outKeyless.clear();
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(file, ec);
  if (ec || !std::filesystem::exists(status)) return FileState::Missing;
  auto unreadable = [&](std::string why) {
    reason = std::move(why);
    out.clear();
    outKeyless.clear();
    return FileState::Unreadable;
  };
  // Only a plain file of the data folder is read; a link is never followed.
  if (std::filesystem::is_symlink(status)) return unreadable("it is a link");
  if (!std::filesystem::is_regular_file(status)) return unreadable("it is not a regular file");

  // Looking and opening are two steps: O_NOFOLLOW makes the open fail if a link has taken the
  // file's place in between.
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return unreadable(ErrnoText());
  std::string text;
  struct stat info {};
  // Refuses a huge file before reading it. The loop checks again, because the file may grow
  // meanwhile.
  if (::fstat(fd, &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > MAX_FILE_SIZE) {
    ::close(fd);
    return unreadable("it is too large");
  }
  char buffer[65536];
  bool readFailed = false;
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      readFailed = true;
      break;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > MAX_FILE_SIZE) break;
  }
  // Taken before close, which may change errno.
  const std::string readError = readFailed ? ErrnoText() : "";
  ::close(fd);
  if (readFailed) return unreadable(readError);
  if (text.size() > MAX_FILE_SIZE) return unreadable("it is too large");

  // With exceptions off, bad text gives a discarded value, tested next.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) return unreadable("it is not valid JSON");
  // A missing field reads as null, which differs from the name, so missing and wrong are refused
  // alike.
  if (!root.is_object() || root.value("format", json()) != FORMAT_NAME) {
    return unreadable("it is not a preference file");
  }
  const json version = root.value("version", json());
  if (!version.is_number_integer() || version.get<int64_t>() != FORMAT_VERSION) {
    return unreadable("unknown format version");
  }
  auto entries = root.find("values");
  if (entries == root.end() || !entries->is_array()) return unreadable("it has no value list");

  for (const json& entry : *entries) {
    std::optional<std::string> key =
        entry.is_object() ? ReadText(entry, "key", "keyHex") : std::nullopt;
    // An entry without a usable key is kept as text, and Serialize writes it back.
    if (!key) {
      outKeyless.push_back(entry.dump());
      continue;
    }
    // The first kind present decides. An "int" of 2147483648, one past the limit, is not tried as
    // anything else but goes to the end of the loop and is kept as Foreign. When a key appears
    // twice, the later entry wins.
    if (auto i = entry.find("int"); i != entry.end()) {
      if (i->is_number_integer() && i->get<int64_t>() >= INT32_MIN &&
          i->get<int64_t>() <= INT32_MAX) {
        out.insert_or_assign(*key, Value(static_cast<int32_t>(i->get<int64_t>())));
        continue;
      }
    } else if (auto f = entry.find("float"); f != entry.end()) {
      if (f->is_string()) {
        if (auto v = ParseFloatText(f->get<std::string>())) {
          out.insert_or_assign(*key, Value(*v));
          continue;
        }
      }
    } else if (auto s = ReadText(entry, "string", "stringHex")) {
      out.insert_or_assign(*key, Value(std::move(*s)));
      continue;
    }
    // Perhaps written by a newer version: kept as it is, never a reason to drop the file.
    if (report) {
      Log::Warning("preference \"" + Printable(*key) + "\" in " + file.string() +
                   " is of a kind this version does not read; it is kept as it is");
    }
    out.insert_or_assign(*key, Value(Foreign{entry.dump()}));
  }
  return FileState::Read;
}

void PreferenceStore::KeepFileAside(const std::string& reason, const std::string& what) const {
  const std::filesystem::path aside = AsideName(file, "corrupt");
  // A rename keeps the bytes as they are and frees the path for a new file.
  if (::rename(file.c_str(), aside.c_str()) == 0) {
    Log::Error("the preference file " + file.string() + " could not be read (" + reason +
               "); kept it as " + aside.string() + ", " + what);
  } else {
    Log::Error("the preference file " + file.string() + " could not be read (" + reason +
               ") nor kept aside (" + ErrnoText() + "); " + what);
  }
}

// Which of the types a value holds, for messages.
static const char* KindName(
    const std::variant<int32_t, float, std::string, PreferenceStore::Foreign>& v) {
  // The numbers follow the order of the types in the variant; change both together.
  switch (v.index()) {
    case 0:
      return "an int";
    case 1:
      return "a float";
    case 2:
      return "a text";
    default:
      return "a value of a kind this version does not read";
  }
}

void PreferenceStore::ReportWrongType(std::string_view key, const char* wanted) const {
  // emplace reports whether the key is new, so each key is logged and copied once per store,
  // however often it is read.
  if (!reportedWrongType.emplace(key).second) return;
  auto it = values.find(key);
  if (it == values.end()) return;
  // The entry alone, in the file's own format, so it can be put back by hand.
  PreferenceStore copy(AsideName(file, "wrong-type"), Values{{it->first, it->second}});
  std::string error;
  const bool kept = WriteFileAtomically(copy.file, copy.Serialize(), &error);
  Log::Warning("preference \"" + Printable(key) + "\" in " + file.string() + " holds " +
               KindName(it->second) + " where " + wanted + " is read; it reads as the default" +
               (kept ? ", and a copy is kept as " + copy.file.string()
                     : ", and no copy could be kept: " + error));
}

// Does not load anything, so ReportWrongType can serialize a single entry without reading the
// disk.
PreferenceStore::PreferenceStore(std::filesystem::path file, Values values)
    : file(std::move(file)), values(std::move(values)) {}

// Brings the file's state under this process's changes. Say a=1 and b=2 were loaded, this process
// set a=5, and the file now holds a=3 and c=4: a stays 5, b goes because another process deleted
// it, and c=4 is taken over.
void PreferenceStore::MergeFile(const Values& onDisk, const std::vector<std::string>& keylessOnDisk,
                                bool fileWasRead) {
  // After DeleteAll this process's (empty or newly set) values are the whole truth.
  if (deletedAll) return;
  for (const auto& [key, diskValue] : onDisk) {
    // A key this process deleted stays deleted (or holds what it set since).
    if (deleted.count(key)) continue;
    auto mine = values.find(key);
    if (mine == values.end()) {
      values.emplace(key, diskValue);
    } else if (!changed.count(key)) {
      mine->second = diskValue;
    } else if (auto rule = MergeRules().find(key); rule != MergeRules().end()) {
      std::string* ours = std::get_if<std::string>(&mine->second);
      const std::string* theirs = std::get_if<std::string>(&diskValue);
      // A rule joins two texts only; with any other pair this process's value stands.
      if (ours && theirs) *ours = rule->second(*ours, *theirs);
    }
  }
  // A key this process only read and the file no longer has was deleted by another one.
  if (fileWasRead) {
    // Only after a real read: with the file missing, every unchanged key would look deleted and be
    // lost.
    for (auto it = values.begin(); it != values.end();) {
      if (!changed.count(it->first) && !onDisk.count(it->first)) {
        it = values.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (const std::string& entry : keylessOnDisk) {
    // Entries loaded earlier are met again at each save; comparing their text keeps them from
    // doubling.
    if (std::find(keyless.begin(), keyless.end(), entry) == keyless.end()) keyless.push_back(entry);
  }
}

bool PreferenceStore::Save() {
  if (!dirty) return true;
  std::error_code ec;
  // The folder must exist before the lock, which has to open it.
  if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
  FolderLock lock(file);
  RemoveStaleTemporaries(file);
  Values onDisk;
  std::vector<std::string> keylessOnDisk;
  std::string reason;
  // No warnings this time, so that saves do not repeat what Load reports.
  const FileState state = ReadFile(file, onDisk, keylessOnDisk, reason, false);
  if (state == FileState::Unreadable) {
    KeepFileAside(reason, "writing this run's values in its place");
  } else {
    MergeFile(onDisk, keylessOnDisk, state == FileState::Read);
  }
  std::string error;
  if (!WriteFileAtomically(file, Serialize(), &error)) {
    Log::Error("the preference file was not saved: " + error);
    // `dirty` and the change marks stay, so the next Save tries again with the same changes.
    return false;
  }
  // Cleared only once the file is written. From here on the keys count as merely read, and a later
  // change by another process wins again.
  dirty = false;
  changed.clear();
  deleted.clear();
  deletedAll = false;
  return true;
}

void PreferenceStore::Load() {
  values.clear();
  keyless.clear();
  dirty = false;
  std::error_code ec;
  // Without a folder nothing was saved yet: the store starts empty, and reading does not make the
  // folder.
  if (!std::filesystem::exists(file.parent_path().empty() ? "." : file.parent_path(), ec)) return;
  FolderLock lock(file);
  // A temporary file left by an interrupted save never counts: the old file is the truth.
  RemoveStaleTemporaries(file);
  std::string reason;
  // Values go in without MarkChanged, so a store that was only read is not dirty and Save leaves
  // the file alone.
  if (ReadFile(file, values, keyless, reason, true) == FileState::Unreadable) {
    KeepFileAside(reason, "starting with defaults");
  }
}

}  // namespace tw

#include "engine/platform/preference_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/data_directory.h"

namespace tw {

namespace detail {
void (*preferenceStoreBeforeRename)() = nullptr;
}  // namespace detail

namespace {

using nlohmann::json;

constexpr const char* FORMAT_NAME = "tumbleweld-preferences";
constexpr int FORMAT_VERSION = 1;

std::unique_ptr<PreferenceStore>& Current() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}

std::string ErrnoText() {
  return std::strerror(errno);
}

// JSON text must be UTF-8; anything else is written as hex so no byte is lost.
bool IsJsonText(const std::string& s) {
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
    if (ec != std::errc() || end != s.data() + i + 2) return std::nullopt;
    out.push_back(static_cast<char>(value));
  }
  return out;
}

std::string FloatText(float value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::optional<float> ParseFloatText(const std::string& s) {
  float value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Reads a text field that may be stored plain or as hex.
std::optional<std::string> ReadText(const json& entry, const char* plainName, const char* hexName) {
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

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &parts);
  return buffer;
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// A rename is only durable once the folder that holds the name is synced.
void SyncDirectory(const std::filesystem::path& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::filesystem::path TempPath(const std::filesystem::path& file) {
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  return tmp;
}

}  // namespace

PreferenceStore& PreferenceStore::I() {
  auto& store = Current();
  if (!store) store = std::make_unique<PreferenceStore>(DataDirectory() / FILE_NAME);
  return *store;
}

void PreferenceStore::Discard() {
  Current().reset();
}

void PreferenceStore::SaveCurrent() {
  if (Current()) Current()->Save();
}

PreferenceStore::PreferenceStore(std::filesystem::path file) : file(std::move(file)) {
  Load();
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
  values.insert_or_assign(std::string(key), Value(value));
  dirty = true;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  values.insert_or_assign(std::string(key), Value(value));
  dirty = true;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  values.insert_or_assign(std::string(key), Value(std::string(value)));
  dirty = true;
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  const int32_t* v = std::get_if<int32_t>(&it->second);
  return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values.find(key);
  if (it == values.end()) return std::string(defaultValue);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return values.find(key) != values.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values.find(key);
  if (it == values.end()) return;
  values.erase(it);
  dirty = true;
}

void PreferenceStore::DeleteAll() {
  if (values.empty()) return;
  values.clear();
  dirty = true;
}

std::string PreferenceStore::Serialize() const {
  json entries = json::array();
  for (const auto& [key, value] : values) {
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
  json root = {
      {"format", FORMAT_NAME}, {"version", FORMAT_VERSION}, {"values", std::move(entries)}};
  return root.dump(1, '\t') + "\n";
}

bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text,
                         std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  const std::filesystem::path tmp = TempPath(file);
  std::error_code ec;
  if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);

  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot write " + tmp.string() + ": " + ErrnoText());
  bool ok = WriteAll(fd, text);
  std::string failure = ok ? "" : ErrnoText();
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    failure = ErrnoText();
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = ErrnoText();
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return fail("cannot write " + tmp.string() + ": " + failure);
  }
  if (detail::preferenceStoreBeforeRename) detail::preferenceStoreBeforeRename();
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    const std::string why = ErrnoText();
    ::unlink(tmp.c_str());
    return fail("cannot replace " + file.string() + ": " + why);
  }
  SyncDirectory(file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path());
  return true;
}

bool PreferenceStore::Save() {
  if (!dirty) return true;
  std::string error;
  if (!WriteFileAtomically(file, Serialize(), &error)) {
    Log::Error("the preference file was not saved: " + error);
    return false;
  }
  dirty = false;
  return true;
}

void PreferenceStore::KeepAside(const std::string& reason) {
  std::filesystem::path aside;
  const std::string base = file.string() + ".corrupt-" + Timestamp();
  for (int n = 0; n < 1000; ++n) {
    aside = n == 0 ? base : base + "-" + std::to_string(n);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) break;
  }
  const std::string what =
      values.empty() ? "starting with defaults" : "keeping the readable values";
  if (::rename(file.c_str(), aside.c_str()) == 0) {
    Log::Error("the preference file " + file.string() + " could not be read (" + reason +
               "); kept it as " + aside.string() + ", " + what);
  } else {
    Log::Error("the preference file " + file.string() + " could not be read (" + reason +
               ") nor kept aside (" + ErrnoText() + "); " + what);
  }
}

void PreferenceStore::Load() {
  values.clear();
  dirty = false;
  std::error_code ec;
  // A temporary file left by an interrupted save never counts: the old file is the truth.
  const std::filesystem::path tmp = TempPath(file);
  if (std::filesystem::exists(std::filesystem::symlink_status(tmp, ec))) {
    std::filesystem::remove(tmp, ec);
  }

  const auto status = std::filesystem::symlink_status(file, ec);
  if (ec || !std::filesystem::exists(status)) return;
  // Only a plain file of the data folder is read; a link is never followed.
  if (std::filesystem::is_symlink(status)) return KeepAside("it is a link");
  if (!std::filesystem::is_regular_file(status)) return KeepAside("it is not a regular file");

  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return KeepAside(ErrnoText());
  std::string text;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > MAX_FILE_SIZE) {
    ::close(fd);
    return KeepAside("it is too large");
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
  const std::string readError = readFailed ? ErrnoText() : "";
  ::close(fd);
  if (readFailed) return KeepAside(readError);
  if (text.size() > MAX_FILE_SIZE) return KeepAside("it is too large");

  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) return KeepAside("it is not valid JSON");
  if (!root.is_object() || root.value("format", json()) != FORMAT_NAME) {
    return KeepAside("it is not a preference file");
  }
  const json version = root.value("version", json());
  if (!version.is_number_integer() || version.get<int64_t>() != FORMAT_VERSION) {
    return KeepAside("unknown format version");
  }
  auto entries = root.find("values");
  if (entries == root.end() || !entries->is_array()) return KeepAside("it has no value list");

  int unreadable = 0;
  for (const json& entry : *entries) {
    if (!entry.is_object()) {
      ++unreadable;
      continue;
    }
    std::optional<std::string> key = ReadText(entry, "key", "keyHex");
    if (!key) {
      ++unreadable;
      continue;
    }
    if (auto i = entry.find("int"); i != entry.end()) {
      if (i->is_number_integer() && i->get<int64_t>() >= INT32_MIN &&
          i->get<int64_t>() <= INT32_MAX) {
        values.insert_or_assign(*key, Value(static_cast<int32_t>(i->get<int64_t>())));
        continue;
      }
    } else if (auto f = entry.find("float"); f != entry.end()) {
      if (f->is_string()) {
        if (auto v = ParseFloatText(f->get<std::string>())) {
          values.insert_or_assign(*key, Value(*v));
          continue;
        }
      }
    } else if (auto s = ReadText(entry, "string", "stringHex")) {
      values.insert_or_assign(*key, Value(std::move(*s)));
      continue;
    }
    Log::Warning("preference \"" + *key + "\" in " + file.string() + " could not be read");
    ++unreadable;
  }
  if (unreadable > 0) {
    KeepAside(std::to_string(unreadable) + " unreadable entries");
    // What was readable is written back at the next save.
    dirty = true;
  }
}

}  // namespace tw

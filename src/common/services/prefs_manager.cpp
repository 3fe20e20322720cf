/*
 * Answers reads from one in-memory map per value type and asks the preference store only when a
 * key is not cached. A value found in the store is copied into its map, while a default is handed
 * back without being cached. Setters change the map and then the store, and deletes clear both.
 * Doubles travel through the store as text, using the prefs_text helpers, which rest on from_chars
 * and to_chars and so ignore the locale. The maps have no lock, so calls must not overlap across
 * threads.
 */
#include "common/services/prefs_manager.h"

#include <charconv>
#include <system_error>

#include "engine/platform/preference_store.h"

namespace tw {

namespace prefs_text {

namespace {

// The range from tab to carriage return also covers newline, vertical tab and form feed.
bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Only narrows the view: the result points into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// from_chars takes a leading "-" but not "+"; a "+" is allowed once, before a digit or point.
std::optional<std::string_view> StripPlus(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // A second sign is refused here because from_chars would accept the rest: "+-5" would
    // otherwise read as -5.
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  return text;
}

// Succeeds only if the whole trimmed text is one number in range. For int32_t, " +42 " gives 42,
// while "12abc", "1.5" and "2147483648" give nullopt.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  auto body = StripPlus(text);
  if (!body) return std::nullopt;
  T value{};
  const char* first = body->data();
  const char* last = first + body->size();
  auto [end, ec] = std::from_chars(first, last, value);
  // from_chars stops quietly at the first character it cannot use, so the end position has to be
  // checked as well as the error.
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}

template <class T>
std::string FormatNumber(T value) {
  // Ample room: the shortest text of a double takes at most 24 characters. to_chars writes no
  // terminator, hence the string built from two pointers.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

std::optional<int32_t> ParseInt(std::string_view text) {
  return ParseNumber<int32_t>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
  return ParseNumber<float>(text);
}
std::optional<double> ParseDouble(std::string_view text) {
  return ParseNumber<double>(text);
}
std::string FormatInt(int32_t value) {
  return FormatNumber(value);
}
std::string FormatFloat(float value) {
  return FormatNumber(value);
}
std::string FormatDouble(double value) {
  return FormatNumber(value);
}

}  // namespace prefs_text

namespace {

// std::less<> lets find take a string_view, so a lookup builds no temporary std::string.
template <class T>
using Cache = std::map<std::string, T, std::less<>>;

struct Caches {
  Cache<int32_t> intValues;
  Cache<float> floatValues;
  Cache<double> doubleValues;
  Cache<std::string> stringValues;
  Cache<bool> boolValues;
};

// Created on the first call, so it is ready even for code that runs during static initialisation.
Caches& State() {
  static Caches caches;
  return caches;
}

PreferenceStore& Store() {
  return PreferenceStore::I();
}

// Overwrites in place when the key is known; the key's string is built only for a new entry.
template <class T>
void Put(Cache<T>& cache, std::string_view key, T value) {
  if (auto it = cache.find(key); it != cache.end()) {
    it->second = std::move(value);
  } else {
    cache.emplace(std::string(key), std::move(value));
  }
}

// The pointer leads into the map and holds until that entry is erased or the cache is cleared.
// Callers copy the value out at once.
template <class T>
const T* Find(const Cache<T>& cache, std::string_view key) {
  auto it = cache.find(key);
  return it == cache.end() ? nullptr : &it->second;
}

// The store is asked by key alone, so a key saved as an int also counts as present for the other
// types.
template <class T>
bool HasKeyIn(const Cache<T>& cache, std::string_view key) {
  return Find(cache, key) != nullptr || Store().HasKey(key);
}

// The cached copy has to go too, or the next read would still return the deleted value.
template <class T>
void DeleteFrom(Cache<T>& cache, std::string_view key) {
  if (auto it = cache.find(key); it != cache.end()) cache.erase(it);
  Store().DeleteKey(key);
}

}  // namespace

void PrefsManager::SetInt(std::string_view key, int32_t value) {
  Put(State().intValues, key, value);
  Store().SetInt(key, value);
}

void PrefsManager::SetFloat(std::string_view key, float value) {
  Put(State().floatValues, key, value);
  Store().SetFloat(key, value);
}

void PrefsManager::SetDouble(std::string_view key, double value) {
  Put(State().doubleValues, key, value);
  // The store has no doubles: kept as exact text.
  Store().SetString(key, prefs_text::FormatDouble(value));
}

void PrefsManager::SetString(std::string_view key, std::string_view value) {
  Put(State().stringValues, key, std::string(value));
  Store().SetString(key, value);
}

void PrefsManager::SetBool(std::string_view key, bool value) {
  Put(State().boolValues, key, value);
  Store().SetInt(key, value ? 1 : 0);
}

int32_t PrefsManager::GetInt(std::string_view key, int32_t defaultValue) {
  auto& cache = State().intValues;
  if (const int32_t* v = Find(cache, key)) return *v;
  // Checked first so that an absent key yields the caller's default. Since nothing is cached then,
  // another call may pass a different default.
  if (!Store().HasKey(key)) return defaultValue;
  int32_t value = Store().GetInt(key);
  Put(cache, key, value);
  return value;
}

float PrefsManager::GetFloat(std::string_view key, float defaultValue) {
  auto& cache = State().floatValues;
  if (const float* v = Find(cache, key)) return *v;
  if (!Store().HasKey(key)) return defaultValue;
  float value = Store().GetFloat(key);
  Put(cache, key, value);
  return value;
}

double PrefsManager::GetDouble(std::string_view key, double defaultValue) {
  auto& cache = State().doubleValues;
  if (const double* v = Find(cache, key)) return *v;
  if (!Store().HasKey(key)) return defaultValue;
  auto value = prefs_text::ParseDouble(Store().GetString(key));
  // Text that is not a number counts as absent and stays uncached, so the next read parses it
  // again.
  if (!value) return defaultValue;
  Put(cache, key, *value);
  return *value;
}

std::string PrefsManager::GetString(std::string_view key, std::string_view defaultValue) {
  auto& cache = State().stringValues;
  if (const std::string* v = Find(cache, key)) return *v;
  if (!Store().HasKey(key)) return std::string(defaultValue);
  std::string value = Store().GetString(key);
  Put(cache, key, value);
  return value;
}

bool PrefsManager::GetBool(std::string_view key, bool defaultValue) {
  auto& cache = State().boolValues;
  if (const bool* v = Find(cache, key)) return *v;
  if (!Store().HasKey(key)) return defaultValue;
  // Only a stored 1 means true; 0, 2 or -1 read as false.
  bool value = Store().GetInt(key) == 1;
  Put(cache, key, value);
  return value;
}

bool PrefsManager::HasKeyInt(std::string_view key) {
  return HasKeyIn(State().intValues, key);
}
bool PrefsManager::HasKeyFloat(std::string_view key) {
  return HasKeyIn(State().floatValues, key);
}
bool PrefsManager::HasKeyDouble(std::string_view key) {
  return HasKeyIn(State().doubleValues, key);
}
bool PrefsManager::HasKeyString(std::string_view key) {
  return HasKeyIn(State().stringValues, key);
}
bool PrefsManager::HasKeyBool(std::string_view key) {
  return HasKeyIn(State().boolValues, key);
}

void PrefsManager::DeleteInt(std::string_view key) {
  DeleteFrom(State().intValues, key);
}
void PrefsManager::DeleteFloat(std::string_view key) {
  DeleteFrom(State().floatValues, key);
}
void PrefsManager::DeleteDouble(std::string_view key) {
  DeleteFrom(State().doubleValues, key);
}
void PrefsManager::DeleteString(std::string_view key) {
  DeleteFrom(State().stringValues, key);
}
void PrefsManager::DeleteBool(std::string_view key) {
  DeleteFrom(State().boolValues, key);
}

void PrefsManager::ClearCache() {
  // Drops all five maps together and leaves the store untouched.
  State() = Caches{};
}

}  // namespace tw

/*
 * Stores lists of five element types as separated text in the preference store, with a parsed copy
 * of each list cached in memory. The public methods only choose the cache and the converter; the
 * templates above them do the work. Reads go to the cache first and fill it from the store, while
 * Set and Add update the cache and write the whole list back at once. Since the store holds plain
 * text under the bare key, a key should be used with one element type only.
 */
#include "common/services/prefs_list_manager.h"

#include <map>
#include <optional>

#include "common/services/prefs_manager.h"
#include "engine/platform/preference_store.h"

namespace tw {

namespace {

// std::less<> lets a string_view be looked up without building a std::string.
template <class T>
using Cache = std::map<std::string, std::vector<T>, std::less<>>;

// One map per element type. A write through one type does not refresh what another has cached
// under the same key.
struct Caches {
  Cache<int32_t> intLists;
  Cache<float> floatLists;
  Cache<double> doubleLists;
  Cache<std::string> stringLists;
  Cache<bool> boolLists;
};

// Created at first use, so it is ready even for a call made during static initialisation.
Caches& State() {
  static Caches caches;
  return caches;
}

PreferenceStore& Store() {
  return PreferenceStore::I();
}

// Pieces between separators, empty ones included: n separators give n + 1 pieces.
std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> pieces;
  // Without this, empty text would give one empty piece, and a stored empty string list would come
  // back with one element.
  if (text.empty()) return pieces;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(PrefsListManager::SEPARATOR, start);
    if (at == std::string_view::npos) {
      // The last piece has no separator after it. Text ending in a separator gives an empty piece
      // here.
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    // Skips the whole separator, whatever its length.
    start = at + PrefsListManager::SEPARATOR.size();
  }
}

template <class T, class Parse>
std::vector<T> ParseList(std::string_view text, Parse parse) {
  std::vector<T> list;
  for (std::string_view piece : Split(text)) {
    // A piece that does not parse is left out, not replaced by a default, so the list can be
    // shorter than the stored text and later elements move up.
    if (auto value = parse(piece)) list.push_back(static_cast<T>(*value));
  }
  return list;
}

// The cached list, else the stored one (now cached); null when the key is absent.
template <class T, class Convert>
std::vector<T>* Cached(Cache<T>& cache, std::string_view key, Convert convert) {
  // The pointer stays valid while other keys are added, as map nodes do not move. Erasing the key
  // or ClearCache ends it.
  if (auto it = cache.find(key); it != cache.end()) return &it->second;
  // Absence is not cached, so the store is asked again next time.
  if (!Store().HasKey(key)) return nullptr;
  auto [it, inserted] = cache.emplace(std::string(key), convert(Store().GetString(key)));
  return &it->second;
}

// Returns a copy, so changing the result affects neither cache nor store. An absent key and a
// stored empty list look the same here; HasKey tells them apart.
template <class T, class Convert>
std::vector<T> Get(Cache<T>& cache, std::string_view key, Convert convert) {
  std::vector<T>* list = Cached(cache, key, convert);
  return list ? *list : std::vector<T>();
}

// Saves on each call, so adding ten elements one by one rewrites and saves the list ten times;
// setting the full list does it once.
template <class T>
void Write(std::string_view key, const std::vector<T>& list) {
  Store().SetString(key, PrefsListManager::ConvertToString(list));
  Store().Save();
}

// Replaces the list without reading the stored one, so old text that would not parse does not
// matter.
template <class T>
void Set(Cache<T>& cache, std::string_view key, std::vector<T> list) {
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(std::string(key), std::vector<T>()).first;
  it->second = std::move(list);
  // Written from the cache, because list has been moved from by now.
  Write(key, it->second);
}

template <class T, class Convert>
void Add(Cache<T>& cache, std::string_view key, T value, Convert convert) {
  // Loads the stored list first. Without this, the first Add after a start would overwrite the
  // saved elements with a list of one.
  std::vector<T>* list = Cached(cache, key, convert);
  if (!list) list = &cache.emplace(std::string(key), std::vector<T>()).first->second;
  list->push_back(std::move(value));
  Write(key, *list);
}

template <class T>
bool HasKey(const Cache<T>& cache, std::string_view key) {
  // The cache is checked first, which spares the store a lookup for keys already read.
  return cache.find(key) != cache.end() || Store().HasKey(key);
}

template <class T>
void DeleteKey(Cache<T>& cache, std::string_view key) {
  if (!HasKey(cache, key)) return;
  // Only this type's cache is cleared, while the stored text goes for all types.
  if (auto it = cache.find(key); it != cache.end()) cache.erase(it);
  Store().DeleteKey(key);
}

std::optional<bool> ParseBool(std::string_view piece) {
  auto value = prefs_text::ParseInt(piece);
  if (!value) return std::nullopt;
  // 1 is true and any other integer, such as 0 or 2, is false. Text that is no integer gives
  // nothing, and ParseList drops it.
  return *value == 1;
}

}  // namespace

std::string PrefsListManager::ElementText(int32_t value) {
  return prefs_text::FormatInt(value);
}
std::string PrefsListManager::ElementText(float value) {
  return prefs_text::FormatFloat(value);
}
std::string PrefsListManager::ElementText(double value) {
  return prefs_text::FormatDouble(value);
}
std::string PrefsListManager::ElementText(const std::string& value) {
  return value;
}
std::string PrefsListManager::ElementText(bool value) {
  // The same digits ParseBool reads back.
  return value ? "1" : "0";
}

std::vector<int32_t> PrefsListManager::ConvertToIntList(std::string_view text) {
  return ParseList<int32_t>(text, prefs_text::ParseInt);
}
std::vector<float> PrefsListManager::ConvertToFloatList(std::string_view text) {
  return ParseList<float>(text, prefs_text::ParseFloat);
}
std::vector<double> PrefsListManager::ConvertToDoubleList(std::string_view text) {
  return ParseList<double>(text, prefs_text::ParseDouble);
}
std::vector<std::string> PrefsListManager::ConvertToStringList(std::string_view text) {
  std::vector<std::string> list;
  // Does not go through ParseList: any piece is a valid string, so empty ones are kept.
  for (std::string_view piece : Split(text)) list.emplace_back(piece);
  return list;
}
std::vector<bool> PrefsListManager::ConvertToBoolList(std::string_view text) {
  return ParseList<bool>(text, ParseBool);
}

void PrefsListManager::SetIntList(std::string_view key, std::vector<int32_t> list) {
  Set(State().intLists, key, std::move(list));
}
void PrefsListManager::SetFloatList(std::string_view key, std::vector<float> list) {
  Set(State().floatLists, key, std::move(list));
}
void PrefsListManager::SetDoubleList(std::string_view key, std::vector<double> list) {
  Set(State().doubleLists, key, std::move(list));
}
void PrefsListManager::SetStringList(std::string_view key, std::vector<std::string> list) {
  Set(State().stringLists, key, std::move(list));
}
void PrefsListManager::SetBoolList(std::string_view key, std::vector<bool> list) {
  Set(State().boolLists, key, std::move(list));
}

void PrefsListManager::AddIntToList(std::string_view key, int32_t value) {
  Add(State().intLists, key, value, ConvertToIntList);
}
void PrefsListManager::AddFloatToList(std::string_view key, float value) {
  Add(State().floatLists, key, value, ConvertToFloatList);
}
void PrefsListManager::AddDoubleToList(std::string_view key, double value) {
  Add(State().doubleLists, key, value, ConvertToDoubleList);
}
void PrefsListManager::AddStringToList(std::string_view key, std::string_view value) {
  // The cache owns its elements, so the viewed characters are copied.
  Add(State().stringLists, key, std::string(value), ConvertToStringList);
}
void PrefsListManager::AddBoolToList(std::string_view key, bool value) {
  Add(State().boolLists, key, value, ConvertToBoolList);
}

std::vector<int32_t> PrefsListManager::GetIntList(std::string_view key) {
  return Get(State().intLists, key, ConvertToIntList);
}
std::vector<float> PrefsListManager::GetFloatList(std::string_view key) {
  return Get(State().floatLists, key, ConvertToFloatList);
}
std::vector<double> PrefsListManager::GetDoubleList(std::string_view key) {
  return Get(State().doubleLists, key, ConvertToDoubleList);
}
std::vector<std::string> PrefsListManager::GetStringList(std::string_view key) {
  return Get(State().stringLists, key, ConvertToStringList);
}
std::vector<bool> PrefsListManager::GetBoolList(std::string_view key) {
  return Get(State().boolLists, key, ConvertToBoolList);
}

bool PrefsListManager::HasKeyInt(std::string_view key) {
  // The store check knows no element type, so a list saved as another type under this key counts
  // as present. The same holds for the four below.
  return HasKey(State().intLists, key);
}
bool PrefsListManager::HasKeyFloat(std::string_view key) {
  return HasKey(State().floatLists, key);
}
bool PrefsListManager::HasKeyDouble(std::string_view key) {
  return HasKey(State().doubleLists, key);
}
bool PrefsListManager::HasKeyString(std::string_view key) {
  return HasKey(State().stringLists, key);
}
bool PrefsListManager::HasKeyBool(std::string_view key) {
  return HasKey(State().boolLists, key);
}

void PrefsListManager::DeleteKeyInt(std::string_view key) {
  DeleteKey(State().intLists, key);
}
void PrefsListManager::DeleteKeyFloat(std::string_view key) {
  DeleteKey(State().floatLists, key);
}
void PrefsListManager::DeleteKeyDouble(std::string_view key) {
  DeleteKey(State().doubleLists, key);
}
void PrefsListManager::DeleteKeyString(std::string_view key) {
  DeleteKey(State().stringLists, key);
}
void PrefsListManager::DeleteKeyBool(std::string_view key) {
  DeleteKey(State().boolLists, key);
}

void PrefsListManager::ClearCache() {
  // The store is untouched: the next read of a key parses its saved text again, which also picks
  // up values changed there directly.
  State() = Caches{};
}

}  // namespace tw

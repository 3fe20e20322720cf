/*
 * Keeps the lowest move count per stage in memory and writes the whole list back whenever one
 * improves. The first use loads the stored text into a process-wide cache and registers the rule
 * that merges it with the file at a save. Parsing splits the elements into counts and unreadable
 * text, and both go back into what is written. Observers hear of a new count after it has been
 * stored.
 */
#include "game/stage_data/best_move_count_record.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "common/services/prefs_list_manager.h"
#include "common/services/prefs_manager.h"
#include "engine/core/log.h"
#include "engine/core/message_text.h"
#include "engine/platform/preference_store.h"
#include "game/stage_data/stage_data.h"

namespace tw {

namespace {

constexpr char ENTRY_SEPARATOR = ':';

// The vector keeps the order in which unreadable elements were met; the set only answers whether
// one is already there.
struct Entries {
  std::map<int, int> best;              // packed identifier to moves
  std::vector<std::string> unreadable;  // elements kept as they were read, each once
  std::set<std::string, std::less<>> unreadableSeen;

  void KeepUnreadable(const std::string& element) {
    if (unreadableSeen.insert(element).second) unreadable.push_back(element);
  }
};

// Splits at the first separator. An element without one, or with a part that is not an integer
// above zero, gives nothing: 1010:5 reads as stage 1010 in 5 moves, while 1010:0 does not read.
std::optional<std::pair<int, int>> ParseEntry(std::string_view element) {
  const size_t at = element.find(ENTRY_SEPARATOR);
  if (at == std::string_view::npos) return std::nullopt;
  const std::optional<int32_t> packed = prefs_text::ParseInt(element.substr(0, at));
  const std::optional<int32_t> moves = prefs_text::ParseInt(element.substr(at + 1));
  if (!packed || !moves || *packed <= 0 || *moves <= 0) return std::nullopt;
  return std::pair<int, int>{*packed, *moves};
}

// Shared by parsing and merging, so the order of entries does not matter: 1010:7 and 1010:5 leave
// 5 either way.
void Keep(Entries& entries, int packed, int moves) {
  auto [it, inserted] = entries.best.emplace(packed, moves);
  if (!inserted) it->second = std::min(it->second, moves);
}

// Entries of the stored elements; two entries of one stage (an old merge) keep the lower.
Entries Parse(const std::vector<std::string>& elements) {
  Entries entries;
  for (const std::string& element : elements) {
    // An empty element carries nothing to preserve, so it is neither reported nor written back.
    if (element.empty()) continue;
    if (auto entry = ParseEntry(element)) {
      Keep(entries, entry->first, entry->second);
    } else {
      entries.KeepUnreadable(element);
    }
  }
  return entries;
}

// Counts come first, by ascending packed identifier, then the unreadable elements, so the same
// entries give the same text.
std::vector<std::string> Elements(const Entries& entries) {
  std::vector<std::string> elements;
  for (const auto& [packed, moves] : entries.best) {
    elements.push_back(prefs_text::FormatInt(packed) + ENTRY_SEPARATOR +
                       prefs_text::FormatInt(moves));
  }
  elements.insert(elements.end(), entries.unreadable.begin(), entries.unreadable.end());
  return elements;
}

// Another process may have cleared stages in the same data folder since this one read the
// record: at a save each stage keeps the lower of the two counts.
std::string LowerOfLists(const std::string& mine, const std::string& file) {
  // With 1010:5 here and 1010:4,2031:9 in the file, the result is 1010:4,2031:9. An unreadable
  // element found on both sides is kept once; otherwise it would double at every save.
  Entries merged = Parse(PrefsListManager::ConvertToStringList(mine));
  const Entries theirs = Parse(PrefsListManager::ConvertToStringList(file));
  for (const auto& [packed, moves] : theirs.best) Keep(merged, packed, moves);
  for (const std::string& element : theirs.unreadable) merged.KeepUnreadable(element);
  return PrefsListManager::ConvertToString(Elements(merged));
}

// Seven elements give five quoted ones followed by "and 2 more".
void ReportUnreadable(const std::vector<std::string>& unreadable) {
  // A damaged file may hold any amount: the message names the first few.
  constexpr size_t SHOWN = 5;
  std::string shown;
  for (size_t i = 0; i < unreadable.size() && i < SHOWN; ++i) {
    shown += (i == 0 ? "\"" : ", \"") + Printable(unreadable[i], 40) + "\"";
  }
  if (unreadable.size() > SHOWN)
    shown += " and " + std::to_string(unreadable.size() - SHOWN) + " more";
  Log::Warning("preference \"" + std::string(BestMoveCountRecord::PREF_KEY_BEST_MOVE_COUNT) +
               "\" holds entries that are not a stage and a move count (" + shown +
               "); they are kept as they are, and the other stages' best counts are used");
}

struct Cache {
  bool loaded = false;
  Entries entries;
};

Cache& State() {
  static Cache cache;
  return cache;
}

// Separate from the cache, so subscriptions outlive DropCache.
Subject<BestMoveCountRecord::Recorded>& RecordedSubject() {
  static Subject<BestMoveCountRecord::Recorded> subject;
  return subject;
}

// Every read and write of the counts comes through here, so the merge rule is registered before
// this class first saves. The unreadable entries are reported once per load, and again after
// DropCache if they are still stored.
Entries& Loaded() {
  Cache& cache = State();
  if (!cache.loaded) {
    const std::string key(BestMoveCountRecord::PREF_KEY_BEST_MOVE_COUNT);
    PreferenceStore::SetMergeRule(key, LowerOfLists);
    cache.entries = Parse(PrefsListManager::GetStringList(key));
    if (!cache.entries.unreadable.empty()) ReportUnreadable(cache.entries.unreadable);
    cache.loaded = true;
  }
  return cache.entries;
}

}  // namespace

std::optional<int> BestMoveCountRecord::Get(IdSet idSet) {
  const Entries& entries = Loaded();
  const auto it = entries.best.find(idSet.ToInt());
  if (it == entries.best.end()) return std::nullopt;
  return it->second;
}

// A count that is not positive, or not below the best, changes nothing: no save and no
// notification. With a best of 7, 7 returns false and 5 replaces it.
bool BestMoveCountRecord::Record(IdSet idSet, int moves) {
  if (moves <= 0) return false;
  Entries& entries = Loaded();
  const auto [it, inserted] = entries.best.emplace(idSet.ToInt(), moves);
  if (!inserted) {
    if (it->second <= moves) return false;
    it->second = moves;
  }
  PrefsListManager::SetStringList(PREF_KEY_BEST_MOVE_COUNT, Elements(entries));
  // Sent last, so an observer that calls Get already sees the new count.
  RecordedSubject().OnNext(Recorded{idSet, moves});
  return true;
}

Observable<BestMoveCountRecord::Recorded> BestMoveCountRecord::RecordedObservable() {
  return RecordedSubject().AsObservable();
}

void BestMoveCountRecord::DropCache() {
  Cache& cache = State();
  cache.loaded = false;
  cache.entries = {};
}

int ParOf(const StageData& stage) {
  return static_cast<int>(stage.AnswerInputs.size());
}

// With a par of 5, 5 moves match and 6 do not. A par of 0 means no stored solution and is never
// matched.
bool IsAtPar(int moves, int par) {
  return par > 0 && moves > 0 && moves <= par;
}

}  // namespace tw

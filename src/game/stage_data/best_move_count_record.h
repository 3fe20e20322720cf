#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/reactive/subject.h"
#include "game/stage_data/id_set.h"

namespace tw {

struct StageData;

// The fewest moves each stage was cleared in on this device, kept in the preferences under a
// key of its own as a text list of "packed identifier:moves" (1-1 in 5 moves and 2-3-A in 9
// are 1010:5,2031:9). The cleared-stage record is left as it is.
//
// An entry that does not read (a hand-edited or damaged file) is reported once and kept as it
// is in every later save; the other stages' counts are still read and written.
class BestMoveCountRecord {
 public:
  static constexpr std::string_view PREF_KEY_BEST_MOVE_COUNT = "BEST_MOVE_COUNT";

  struct Recorded {
    IdSet idSet;
    int moves = 0;
  };

  // The stage's best count; nothing before its first clear.
  static std::optional<int> Get(IdSet idSet);
  // Keeps `moves` as the stage's best when it has none yet or a higher one, and saves at
  // once. True when it was kept.
  static bool Record(IdSet idSet, int moves);
  // One value after each count kept.
  static Observable<Recorded> RecordedObservable();
  // Forgets the loaded counts only; the next use reads the preferences again (a restart in
  // tests).
  static void DropCache();
};

// The length of the stage's stored shortest solution; 0 when it has none.
int ParOf(const StageData& stage);
// A clear in `moves` matched the stage's par (a stage without one has no par to match).
bool IsAtPar(int moves, int par);

}  // namespace tw

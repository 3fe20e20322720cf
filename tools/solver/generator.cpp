/*
 * Searches for new stages by hill climbing over pictures, which are grids of characters with one
 * character per cell. Generate spreads the starts over threads; for each start, Grow draws a
 * random layout and then mutates it step by step, keeping a change when its score is no worse.
 * Evaluate turns each picture into a stage through the ordinary source parser, measures it and
 * scores it, and hands back the cells under the solution for Mutate to aim at. Randomness comes
 * from a Dice seeded per start, so the order in which threads finish does not affect the result.
 */
#include "generator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/model/direction.h"
#include "stage_source.h"

namespace tw::solver {

namespace {

using Json = nlohmann::json;

// SpecialCell and Mutate index this by a dice roll, so reordering it changes what a seed produces.
// IsCutter must list the same characters.
constexpr char CUTTERS[] = {'>', '<', 'v', '^'};

bool IsCutter(char c) {
  return c == '>' || c == '<' || c == 'v' || c == '^';
}

// The kind a group is about, and what it may reuse from the groups before it.
struct GroupKinds {
  char main = 0;             // 0: no special block (group 1)
  std::vector<char> reused;  // at most one of these per stage
};

// Any group number other than 2, 3 or 4 is treated like group 1, with no special block.
GroupKinds KindsOf(int group) {
  switch (group) {
    case 2:
      return {'C', {}};
    case 3:
      return {'L', {'C'}};
    case 4:
      return {'S', {'C', 'L'}};
    default:
      return {0, {}};
  }
}

// Picks uniformly with the generator's raw output, so a seed means the same on every
// standard library.
class Dice {
 public:
  explicit Dice(uint64_t seed) : engine(seed) {}
  // Gives 0 to n - 1 and uses one engine output; for n of 0 or less it gives 0 and draws nothing.
  // Adding or removing a call shifts every later roll of the same start.
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(engine() % static_cast<uint64_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::mt19937_64 engine;
};

// One SplitMix64 step, which scatters neighbouring inputs so that consecutive starts get unrelated
// engine seeds. The unsigned arithmetic wraps around by design.
uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

char SpecialCell(char kind, Dice& dice) {
  return kind == 'C' ? CUTTERS[dice.Below(4)] : kind;
}

// 'C' names the cutter kind as a whole; the picture itself holds one of the four cutter
// characters.
bool IsSpecialOf(char cell, char kind) {
  return kind == 'C' ? IsCutter(cell) : cell == kind;
}

int Count(const Picture& p, char kind) {
  int n = 0;
  for (char c : p.cells) n += IsSpecialOf(c, kind);
  return n;
}

// The fusion block 'F' counts as a block here, so callers that need a floor to stand on rule it
// out themselves.
bool IsBlock(char c) {
  return c != '.' && c != 'P';
}

// The picture is a stage worth solving: one spawn, one fusion block and one goal, each
// with room to be used.
bool WellFormed(const Picture& p) {
  int spawns = 0, fusions = 0, goals = 0;
  for (int y = 0; y < p.sizeY; ++y) {
    for (int z = 0; z < p.sizeZ; ++z) {
      for (int x = 0; x < p.sizeX; ++x) {
        const char c = p.At(x, y, z);
        // False on the bottom layer, so a spawn or fusion block at y 0 is refused. In the same way
        // a goal on the top layer always has room above.
        const bool below = y > 0 && IsBlock(p.At(x, y - 1, z)) && p.At(x, y - 1, z) != 'F';
        const bool above = y + 1 >= p.sizeY || !IsBlock(p.At(x, y + 1, z));
        if (c == 'P') {
          ++spawns;
          if (!below) return false;
        } else if (c == 'F') {
          ++fusions;
          if (!below) return false;
        } else if (c == 'G') {
          ++goals;
          if (!above) return false;
        }
      }
    }
  }
  return spawns == 1 && fusions == 1 && goals == 1;
}

struct Cell {
  int x, y, z;
};

Cell RandomCell(const Picture& p, Dice& dice, int maxY) {
  // Braces evaluate their elements from left to right, so the rolls always come in the order x, y,
  // z. maxY is exclusive.
  return {dice.Below(p.sizeX), dice.Below(maxY), dice.Below(p.sizeZ)};
}

// Moves one of the spawn, the fusion block or the goal to a random cell where it can be.
void MovePiece(Picture& p, char piece, Dice& dice) {
  // After 40 misses the picture is left unchanged.
  for (int tries = 0; tries < 40; ++tries) {
    const Cell c = RandomCell(p, dice, p.sizeY);
    char& target = p.At(c.x, c.y, c.z);
    if (piece == 'G') {
      // The goal takes the place of a solid block, while the spawn and the fusion block take an
      // empty cell resting on a block other than 'F'.
      if (target != '#') continue;
    } else {
      if (target != '.' || c.y == 0) continue;
      const char below = p.At(c.x, c.y - 1, c.z);
      if (!IsBlock(below) || below == 'F') continue;
    }
    // The old piece is cleared only once a new place is found, and before the new one is written,
    // or the loop would erase that as well. A goal leaves ground behind; the others leave an empty
    // cell.
    for (char& cell : p.cells) {
      if (cell == piece) cell = piece == 'G' ? '#' : '.';
    }
    target = piece;
    return;
  }
}

Picture RandomLayout(const GenerateOptions& o, Dice& dice) {
  const GroupKinds kinds = KindsOf(o.group);
  Picture p{o.sizeX, o.sizeY, o.sizeZ,
            std::string(static_cast<std::size_t>(o.sizeX * o.sizeY * o.sizeZ), '.')};
  // Fills every layer but the top one, and the bottom layer even when it is the only one. With
  // sizeY 3 this covers y 0 and 1.
  for (int y = 0; y + 1 < o.sizeY || y == 0; ++y) {
    for (int z = 0; z < o.sizeZ; ++z) {
      for (int x = 0; x < o.sizeX; ++x) {
        const bool supported = y == 0 || p.At(x, y - 1, z) == '#';
        if (supported && dice.Chance(y == 0 ? 72 : 22)) p.At(x, y, z) = '#';
      }
    }
  }
  // A few walls and steps on the top layer too.
  if (o.sizeY > 1) {
    for (int z = 0; z < o.sizeZ; ++z) {
      for (int x = 0; x < o.sizeX; ++x) {
        if (p.At(x, o.sizeY - 2, z) == '#' && dice.Chance(6)) p.At(x, o.sizeY - 1, z) = '#';
      }
    }
  }
  // The goal needs a '#' cell and the other two need floor, so the ground comes first. Special
  // blocks come last and replace only '#', which keeps them from overwriting a piece.
  MovePiece(p, 'G', dice);
  MovePiece(p, 'F', dice);
  MovePiece(p, 'P', dice);
  if (kinds.main) {
    const int n = 1 + dice.Below(std::max(1, o.maxSpecials));
    // The number of tries is bounded because random cells may miss the ground: for n of 2 there
    // are at most 8, and the layout may end up with fewer specials than n.
    for (int i = 0; i < n * 4 && Count(p, kinds.main) < n; ++i) {
      const Cell c = RandomCell(p, dice, p.sizeY);
      if (p.At(c.x, c.y, c.z) == '#') p.At(c.x, c.y, c.z) = SpecialCell(kinds.main, dice);
    }
  }
  if (!kinds.reused.empty() && dice.Chance(35)) {
    const char kind =
        kinds.reused[static_cast<std::size_t>(dice.Below(static_cast<int>(kinds.reused.size())))];
    for (int i = 0; i < 10; ++i) {
      const Cell c = RandomCell(p, dice, p.sizeY);
      if (p.At(c.x, c.y, c.z) == '#') {
        p.At(c.x, c.y, c.z) = SpecialCell(kind, dice);
        break;
      }
    }
  }
  return p;
}

Picture Mutate(const Candidate& from, const GenerateOptions& o, Dice& dice) {
  Picture p = from.picture;
  const GroupKinds kinds = KindsOf(o.group);
  // With a main kind and a known path the shares are 15% path block, 35% open or close, 18% move a
  // piece, 22% special block and 10% swap. In group 1 the two special cases fall through, giving
  // 50% open or close, 18% move and 32% swap. A mutation may also leave the picture as it was.
  const int op = dice.Below(100);
  if (op < 15 && kinds.main && !from.pathFloor.empty()) {
    // A special block where the shortest solution rests, so the solution has to change.
    const GridPos c = from.pathFloor[static_cast<std::size_t>(
        dice.Below(static_cast<int>(from.pathFloor.size())))];
    char& cell = p.At(c.x, c.y, c.z);
    if (cell == '#' && Count(p, kinds.main) < o.maxSpecials) cell = SpecialCell(kinds.main, dice);
  } else if (op < 50) {
    // Open or close one cell (blocks rest on blocks, so a stage does not float).
    const Cell c = RandomCell(p, dice, p.sizeY);
    char& cell = p.At(c.x, c.y, c.z);
    const bool supported = c.y == 0 || p.At(c.x, c.y - 1, c.z) == '#';
    // Only '.' counts as free, so a block is not taken from under a spawn, a fusion block or
    // another block.
    const bool freeAbove = c.y + 1 >= p.sizeY || p.At(c.x, c.y + 1, c.z) == '.';
    if (cell == '.' && supported) {
      cell = '#';
    } else if (cell == '#' && freeAbove) {
      cell = '.';
    }
  } else if (op < 68) {
    const char pieces[] = {'P', 'F', 'G'};
    MovePiece(p, pieces[dice.Below(3)], dice);
  } else if (op < 90 && kinds.main) {
    // Add, take away or turn one special block.
    const Cell c = RandomCell(p, dice, p.sizeY);
    char& cell = p.At(c.x, c.y, c.z);
    if (cell == '#' && Count(p, kinds.main) < o.maxSpecials) {
      cell = SpecialCell(kinds.main, dice);
    } else if (IsCutter(cell)) {
      // The new cutter is drawn from all four, so it can be the same one again.
      cell = dice.Chance(50) ? '#' : CUTTERS[dice.Below(4)];
    } else if (IsSpecialOf(cell, kinds.main) || cell == 'L' || cell == 'S') {
      // Also returns a reused lift or spine to plain ground, not just the group's main kind.
      cell = '#';
    }
  } else {
    // Swap two cells of the same layer.
    const Cell a = RandomCell(p, dice, p.sizeY);
    const Cell b{dice.Below(p.sizeX), a.y, dice.Below(p.sizeZ)};
    // Nothing is checked here; a swap that leaves a piece without its floor or room is caught by
    // WellFormed in Evaluate.
    std::swap(p.At(a.x, a.y, a.z), p.At(b.x, b.y, b.z));
  }
  return p;
}

bool NeedsGroupMechanic(const StageFigures& f, int group) {
  switch (group) {
    case 2:
      return f.NeedsCut();
    case 3:
      return f.NeedsLift();
    case 4:
      return f.NeedsSpines();
    default:
      // Looks only at the one solution found, whereas the other groups ask whether the stage can
      // be cleared as quickly without the mechanic.
      return f.used.fuses > 0;
  }
}

std::vector<GridPos> PathFloor(const StageData& authored, const std::vector<InputType>& solution,
                               const Picture& p) {
  std::vector<GridPos> cells;
  std::string error;
  const auto stage = PrepareStage(authored, error);
  if (!stage) return cells;
  const GridPos margin(authored.GetExpandNum());
  const TurnSimulator sim(*stage);
  PuzzleState state = PuzzleState::Initial(*stage);
  auto add = [&](const GridPos& grid) {
    // The rules play on a grid widened by a margin, so the margin is subtracted to get back to
    // picture cells, and the step down goes from the body to what it rests on. Positions over the
    // margin fall outside the picture and are dropped. Repeats stay in, so a cell rested on often
    // is more likely to be picked by Mutate.
    const GridPos c = grid - margin + Direction::Down;
    if (c.x >= 0 && c.y >= 0 && c.z >= 0 && c.x < p.sizeX && c.y < p.sizeY && c.z < p.sizeZ) {
      cells.push_back(c);
    }
  };
  for (InputType input : solution) {
    state = sim.Play(state, Direction::FromInputType(input)).state;
    add(state.player);
    if (state.fused) add(state.fusion);
  }
  return cells;
}

Candidate Evaluate(Picture picture, const GenerateOptions& o) {
  Candidate c;
  c.picture = std::move(picture);
  // Marks a picture that is not a valid stage. It lies below the -1e6 of a stage without a
  // measured solution, so the climb prefers a valid stage even when it is unsolved.
  c.score = -1e9;
  if (!WellFormed(c.picture)) return c;
  std::string error;
  const auto stage = PictureStage(c.picture, o.group, error);
  if (!stage) return c;
  c.figures = MeasureStage(*stage, o.maxStates);
  c.score = ScoreCandidate(c.figures, o);
  if (c.figures.Solved()) c.pathFloor = PathFloor(*stage, c.figures.solved.solution, c.picture);
  return c;
}

Candidate Grow(int start, const GenerateOptions& o) {
  // Each start has its own dice, derived from the seed and the start number alone. Seed 1 and
  // start 2 give 1000005 before mixing.
  Dice dice(Mix(o.seed * 1'000'003ull + static_cast<uint64_t>(start)));
  Candidate best;
  best.score = -1e9;
  // Stops at the first layout that forms a valid stage, solved or not. If all 20 fail, the climb
  // below still runs, since equal scores are accepted.
  for (int tries = 0; tries < 20 && best.score <= -1e9; ++tries) {
    best = Evaluate(RandomLayout(o, dice), o);
  }
  Candidate current = best;
  for (int step = 0; step < o.steps; ++step) {
    Candidate next = Evaluate(Mutate(current, o, dice), o);
    // Equal scores move on, so the search can cross flat stretches.
    if (next.score >= current.score) current = std::move(next);
    // The current score never falls, so this strict comparison matters only for ties, where the
    // earliest picture stays the best.
    if (current.score > best.score) best = current;
  }
  best.start = start;
  return best;
}

std::vector<std::string> Rows(const Picture& p, int y) {
  std::vector<std::string> rows;
  for (int z = 0; z < p.sizeZ; ++z) {
    std::string row;
    for (int x = 0; x < p.sizeX; ++x) row += p.At(x, y, z);
    rows.push_back(row);
  }
  return rows;
}

Json PictureEntry(const Picture& p, const std::string& id) {
  Json layers = Json::array();
  for (int y = 0; y < p.sizeY; ++y) layers.push_back(Rows(p, y));
  return Json{{"id", id}, {"top", "#ffffff"}, {"bottom", "#ffffff"}, {"layers", layers}};
}

}  // namespace

std::optional<StageData> PictureStage(const Picture& picture, int group, std::string& error) {
  const Json root{
      {"groups",
       Json::array(
           {Json{{"id", group},
                 {"stages", Json::array({PictureEntry(picture, fmt::format("{}-1", group))})}}})}};
  // Going through JSON text makes a generated picture pass the same parser as a written stage. The
  // root holds exactly one group with one stage, hence the two front() calls.
  auto source = ParseStageSource(root.dump(), "generated", error);
  if (!source) return std::nullopt;
  return source->catalogue.stageDataGroups.front().stageDataList.front();
}

double ScoreCandidate(const StageFigures& f, const GenerateOptions& o) {
  if (!f.Solved() || !f.solved.measured) return -1e6;
  // Example: the mechanic is needed, moves are 10 against a target of 12, traps are 40% with no
  // trap target, and there are 1023 states, 3 near-shortest clears and 1 shortest. That gives -12
  // + 10 + 30 - 8 - 2 = 18.
  double score = 0.0;
  if (!NeedsGroupMechanic(f, o.group)) score -= 100.0;
  // Both sides become double before the subtraction, since unsigned values would wrap when the
  // stage is shorter than the target.
  const double off = std::abs(static_cast<double>(f.Moves()) - static_cast<double>(o.targetMoves));
  score -= 6.0 * off;
  if (o.targetTraps < 0) {
    score += 25.0 * f.TrapShare();
  } else {
    // One point per two percent away from the aim.
    score -= 50.0 * std::abs(f.TrapShare() - o.targetTraps / 100.0);
  }
  // The + 1 inside each logarithm keeps a count of zero defined. Logarithms make a doubling of
  // states worth about 3 points whatever the size.
  score += 3.0 * std::log2(static_cast<double>(f.solved.reachableStates) + 1.0);
  score -= 4.0 * std::log2(static_cast<double>(f.solved.nearShortestCount) + 1.0);
  score -= 2.0 * std::log2(static_cast<double>(f.solved.shortestCount) + 1.0);
  return score;
}

std::vector<Candidate> Generate(const GenerateOptions& options) {
  std::vector<Candidate> grown(static_cast<std::size_t>(std::max(0, options.starts)));
  std::atomic<int> next{0};
  auto work = [&] {
    // The atomic counter gives each index to one thread, and each thread writes only its own slots
    // of a vector that is already full size, so no lock is needed.
    for (int i = next++; i < options.starts; i = next++) {
      grown[static_cast<std::size_t>(i)] = Grow(i, options);
    }
  };
  unsigned threads = options.threads ? options.threads : std::thread::hardware_concurrency();
  // hardware_concurrency may return 0, so at least one thread is ensured, and there are never more
  // threads than starts. The calling thread works too: 3 threads means 2 in the pool.
  threads = std::max(1u, std::min(threads, static_cast<unsigned>(std::max(1, options.starts))));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();

  // Best first; the layout number breaks ties, so the order does not depend on the threads.
  std::stable_sort(grown.begin(), grown.end(),
                   [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
  std::vector<Candidate> kept;
  for (Candidate& c : grown) {
    // Drops invalid and unsolved candidates, whose scores are -1e9 and -1e6.
    if (c.score <= -1e6 || static_cast<int>(kept.size()) >= options.keep) continue;
    const bool seen = std::any_of(kept.begin(), kept.end(), [&](const Candidate& k) {
      // Comparing cells is enough because every picture in a run has the same dimensions.
      return k.picture.cells == c.picture.cells;
    });
    if (!seen) kept.push_back(std::move(c));
  }
  return kept;
}

std::string CandidateJson(const Candidate& c, int group, int number) {
  Json entry = PictureEntry(c.picture, fmt::format("{}-{}", group, number));
  const StageFigures& f = c.figures;
  entry["note"] = fmt::format(
      "generated from layout {} (score {:.1f}): {} moves, {} states, {:.0f}% traps, {} clears "
      "within +2; uses {}; needs {}",
      c.start, c.score, f.Moves(), f.solved.reachableStates, 100.0 * f.TrapShare(),
      f.solved.nearShortestCount, MechanicsText(f.used), NeedsText(f));
  // The source's own key order: id, note, colours, layers.
  std::string text = "{\n";
  text += fmt::format("  \"id\": {},\n", entry["id"].dump());
  text += fmt::format("  \"note\": {},\n", entry["note"].dump());
  text += "  \"top\": \"#ffffff\",\n  \"bottom\": \"#ffffff\",\n  \"layers\": [\n";
  for (int y = 0; y < c.picture.sizeY; ++y) {
    text += "    " + Json(Rows(c.picture, y)).dump() + (y + 1 < c.picture.sizeY ? ",\n" : "\n");
  }
  text += "  ]\n}";
  return text;
}

}  // namespace tw::solver

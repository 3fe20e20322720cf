// Frames of the real game, drawn with its UI into an offscreen GL window (SDL's offscreen
// driver), on the largest shipped stage:
// - an idle frame, logic and draw submission timed apart (RunSplitIdleFrames);
// - every phase a player goes through, each frame drawn and presented as the program does:
//   idle, a turn, an undo, the clear animation up to `Cleared`, a retry and a stage change,
//   in time per phase and heap allocations per frame (allocs/frame), per phase and frames.
// A turn is the stored solution's first move, played from the start and undone again; an
// undo takes back the solution's second move or its first, in turn; the clear plays the whole
// solution. Of the clear, allocs/frame counts the frames after the one that reaches the goal
// and before the one that starts the finale; those two are reported apart
// (clear_start_allocs: the turn's end and the stage select load made ready; finale_allocs:
// the burst and bell objects and `Cleared`).
// TW_BENCH_ALLOC_SITES=N prints each phase's N most frequent allocation call stacks.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/counting_allocator.h"
#include "support/game_bench.h"

#include "app/move_driver.h"
#include "game/input/input_router.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"

namespace tw {
namespace {

using bench::FramesUntil;
using Clock = std::chrono::steady_clock;
using State = GameStateHandler::GameState;

struct Largest {
  std::shared_ptr<GameContent> content;
  IdSet stage{1, 1, 0};
  std::vector<MoveToken> answer;
};

const Largest& LargestShipped() {
  static const Largest largest = [] {
    Largest l;
    l.content = bench::ShippedContent();
    if (!l.content) return l;
    l.stage = bench::LargestStage(*l.content->stages);
    if (const StageData* data = l.content->stages->GetStageData(l.stage)) {
      for (InputType input : data->AnswerInputs) l.answer.push_back(MoveTokenOf(input));
    }
    return l;
  }();
  return largest;
}

// An offscreen view and the game booted on the largest stage; null (the benchmark skipped
// with the reason) when either fails.
std::unique_ptr<bench::OffscreenView> BootDrawn(benchmark::State& state) {
  auto view = std::make_unique<bench::OffscreenView>();
  if (!view->Ok()) {
    state.SkipWithError(view->Error().c_str());
    return nullptr;
  }
  const Largest& largest = LargestShipped();
  if (!bench::BootUntilPlay(largest.content, largest.stage, view.get())) {
    state.SkipWithError("the game did not reach play on the largest stage");
    return nullptr;
  }
  // The show tweens and the first frames' caches settle.
  Engine::I().RunFrames(30);
  return view;
}

bool TurnRunning() {
  return InputRouter::IsActionDoing();
}

// Issues `token` once the game takes it, then runs frames until the game is ready for
// `next` again (a turn ended, an undo or retry acted on); false if it never was.
bool Play(const MoveToken& token, const MoveToken& next) {
  if (FramesUntil([&] { return MoveDriver::ReadyFor(token); }) < 0) return false;
  MoveDriver::Issue(token);
  Engine::I().Frame(bench::STEP);
  return FramesUntil([&] { return MoveDriver::ReadyFor(next); }) >= 0;
}

// Heap allocations, frames and time of the measured phases of one benchmark.
class Tally {
 public:
  explicit Tally(const char* phase) : phase(phase), sites(bench::AllocationSitesWanted()) {}

  void Begin() {
    if (sites) bench::RecordAllocationSites(true);
    allocationsAtStart = bench::AllocationCount();
    start = Clock::now();
  }
  void End(benchmark::State& state, long long framesRun) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    allocations += bench::AllocationCount() - allocationsAtStart;
    if (sites) bench::RecordAllocationSites(false);
    frames += framesRun;
    ++phases;
    state.SetIterationTime(seconds);
  }
  void Report(benchmark::State& state) const {
    if (phases == 0 || frames == 0) return;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["allocs/phase"] = static_cast<double>(allocations) / static_cast<double>(phases);
    state.counters["frames/phase"] = static_cast<double>(frames) / static_cast<double>(phases);
    if (sites) {
      std::fprintf(stderr, "== %s\n", phase);
      bench::PrintAllocationSites(stderr);
    }
  }

 private:
  const char* phase;
  bool sites;
  long long allocationsAtStart = 0;
  Clock::time_point start;
  long long allocations = 0;
  long long frames = 0;
  long long phases = 0;
};

const MoveToken UNDO{MoveToken::Kind::Undo};
const MoveToken RETRY{MoveToken::Kind::Retry};

void BM_LargestStageIdleFrame(benchmark::State& state) {
  if (auto view = BootDrawn(state)) bench::RunSplitIdleFrames(state, *view);
  state.SetLabel("stage " + LargestShipped().stage.ToString());
}
BENCHMARK(BM_LargestStageIdleFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PhaseIdle(benchmark::State& state) {
  auto view = BootDrawn(state);
  if (!view) return;
  Tally tally("idle");
  for (auto _ : state) {
    tally.Begin();
    Engine::I().Frame(bench::STEP);
    tally.End(state, 1);
  }
  tally.Report(state);
}
BENCHMARK(BM_PhaseIdle)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PhaseTurn(benchmark::State& state) {
  auto view = BootDrawn(state);
  if (!view) return;
  const std::vector<MoveToken>& answer = LargestShipped().answer;
  if (answer.empty()) {
    state.SkipWithError("the largest stage has no stored solution");
    return;
  }
  const MoveToken move = answer.front();
  // Once untimed: the first turn and the first undo fill what later ones reuse.
  if (!Play(move, UNDO) || !Play(UNDO, move)) {
    state.SkipWithError("the first move and its undo did not play");
    return;
  }
  Tally tally("turn");
  double longest = 0;
  for (auto _ : state) {
    tally.Begin();
    MoveDriver::Issue(move);
    int frames = 0;
    for (; frames < 600 && TurnRunning(); ++frames) {
      const auto start = Clock::now();
      Engine::I().Frame(bench::STEP);
      longest = std::max(longest,
                         std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    if (TurnRunning()) frames = -1;
    tally.End(state, frames);
    if (frames < 0 || !Play(UNDO, move)) {
      state.SkipWithError("a turn did not end");
      return;
    }
  }
  tally.Report(state);
  // The turn's end saves the resume record: its frame is the one a stall shows in.
  state.counters["longest_frame_ms"] = longest;
}
BENCHMARK(BM_PhaseTurn)->Unit(benchmark::kMillisecond)->UseManualTime();

// Issues an undo and runs frames until the game takes `next` again: the frames run (-1 if it
// never ends) and the longest one. The undo acts as it is issued, as on a key press, so the
// first frame's time includes it.
struct UndoRun {
  int frames = -1;
  double longestMs = 0;
};
UndoRun RunUndo(const MoveToken& next) {
  UndoRun run;
  for (int frames = 1; frames <= 600; ++frames) {
    const auto start = Clock::now();
    if (frames == 1) MoveDriver::Issue(UNDO);
    Engine::I().Frame(bench::STEP);
    run.longestMs = std::max(
        run.longestMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (MoveDriver::ReadyFor(next)) {
      run.frames = frames;
      break;
    }
  }
  return run;
}

// Undos of the solution's second move and of its first, in turn: one leaves a move to save,
// the other goes back to the start, where the record is deleted.
void BM_PhaseUndo(benchmark::State& state) {
  auto view = BootDrawn(state);
  if (!view) return;
  const std::vector<MoveToken>& answer = LargestShipped().answer;
  if (answer.size() < 2) {
    state.SkipWithError("the largest stage has no stored solution of two moves");
    return;
  }
  const MoveToken first = answer[0];
  const MoveToken second = answer[1];
  auto playBoth = [&] { return Play(first, second) && Play(second, UNDO); };
  // Once untimed: the first undos since the boot fill what later ones reuse. The slowest
  // frame of the very first is reported apart (first_undo_ms).
  if (!playBoth()) {
    state.SkipWithError("the first two moves did not play");
    return;
  }
  const UndoRun firstUndo = RunUndo(UNDO);
  if (firstUndo.frames < 0 || RunUndo(first).frames < 0) {
    state.SkipWithError("the first undos did not end");
    return;
  }
  Tally tally("undo");
  double longest = 0;
  for (auto _ : state) {
    if (UndoManager::StepCount() == 0 && !playBoth()) {
      state.SkipWithError("a turn did not end");
      return;
    }
    const MoveToken& next = UndoManager::StepCount() == 2 ? UNDO : first;
    tally.Begin();
    const UndoRun run = RunUndo(next);
    tally.End(state, run.frames);
    if (run.frames < 0) {
      state.SkipWithError("an undo did not end");
      return;
    }
    longest = std::max(longest, run.longestMs);
  }
  tally.Report(state);
  state.counters["first_undo_ms"] = firstUndo.longestMs;
  state.counters["longest_frame_ms"] = longest;
}
BENCHMARK(BM_PhaseUndo)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PhaseClear(benchmark::State& state) {
  const std::vector<MoveToken>& answer = LargestShipped().answer;
  if (answer.empty()) {
    state.SkipWithError("the largest stage has no stored solution");
    return;
  }
  // Sites are recorded for the frames of the animation, the finale's included.
  const bool sites = bench::AllocationSitesWanted();
  std::unique_ptr<bench::OffscreenView> view;
  long long between = 0;
  long long betweenFrames = 0;
  long long clearStart = 0;
  long long finale = 0;
  long long runs = 0;
  for (auto _ : state) {
    view = BootDrawn(state);
    if (!view) return;
    for (size_t i = 0; i + 1 < answer.size(); ++i) {
      if (!Play(answer[i], answer[i + 1])) {
        state.SkipWithError("the stored solution did not play");
        return;
      }
    }
    MoveDriver::Issue(answer.back());
    // The last turn, each frame counted apart: the last one counted reaches the goal.
    long long last = 0;
    for (int i = 0; i < 600 && GameStateHandler::Current() != State::Clear; ++i) {
      const long long before = bench::AllocationCount();
      Engine::I().Frame(bench::STEP);
      last = bench::AllocationCount() - before;
    }
    if (GameStateHandler::Current() != State::Clear) {
      state.SkipWithError("the stored solution did not reach the goal");
      return;
    }
    clearStart += last;
    const auto start = Clock::now();
    long long frameAllocations = 0;
    int frames = 0;
    for (; frames < 600 && GameStateHandler::Current() != State::Cleared; ++frames) {
      if (sites) bench::RecordAllocationSites(true);
      const long long before = bench::AllocationCount();
      Engine::I().Frame(bench::STEP);
      frameAllocations = bench::AllocationCount() - before;
      if (sites) bench::RecordAllocationSites(false);
      if (GameStateHandler::Current() != State::Cleared) {
        between += frameAllocations;
        ++betweenFrames;
      }
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (GameStateHandler::Current() != State::Cleared) {
      state.SkipWithError("the clear animation did not end");
      return;
    }
    finale += frameAllocations;
    ++runs;
  }
  if (runs == 0 || betweenFrames == 0) return;
  const double n = static_cast<double>(runs);
  state.counters["allocs/frame"] =
      static_cast<double>(between) / static_cast<double>(betweenFrames);
  state.counters["frames/phase"] = static_cast<double>(betweenFrames) / n + 1;
  state.counters["clear_start_allocs"] = static_cast<double>(clearStart) / n;
  state.counters["finale_allocs"] = static_cast<double>(finale) / n;
  if (sites) {
    std::fprintf(stderr, "== clear\n");
    bench::PrintAllocationSites(stderr);
  }
}
BENCHMARK(BM_PhaseClear)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// A retry or a stage change, from the request until the new stage is in play.
template <class Request>
void RunRebuilds(benchmark::State& state, const char* phase, Request request) {
  auto view = BootDrawn(state);
  if (!view) return;
  Tally tally(phase);
  double longest = 0;
  int count = 0;
  for (auto _ : state) {
    tally.Begin();
    request(count++);
    int frames = 0;
    // Out of play at once; back in play once the stage is built and shown.
    for (; frames < 1200 && (frames == 0 || !GameStateHandler::IsPlaying()); ++frames) {
      const auto start = Clock::now();
      Engine::I().Frame(bench::STEP);
      longest = std::max(longest,
                         std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    tally.End(state, frames);
    if (!GameStateHandler::IsPlaying()) {
      state.SkipWithError("the stage did not come back into play");
      return;
    }
  }
  tally.Report(state);
  state.counters["longest_frame_ms"] = longest;
}

void BM_PhaseRetry(benchmark::State& state) {
  RunRebuilds(state, "retry", [](int) { MoveDriver::Issue(RETRY); });
}
BENCHMARK(BM_PhaseRetry)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

// Back and forth between the largest stage and its neighbour in the group.
void BM_PhaseStageChange(benchmark::State& state) {
  const bool hasPrevious = LargestShipped().stage.stageId > 1;
  RunRebuilds(state, "stage change", [hasPrevious](int count) {
    if ((count % 2 == 0) == hasPrevious) {
      GameStateHandler::OnPrevStage();
    } else {
      GameStateHandler::OnNextStage();
    }
  });
}
BENCHMARK(BM_PhaseStageChange)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();

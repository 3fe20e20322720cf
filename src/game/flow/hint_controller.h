#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/reactive/subject.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "game/model/puzzle_state.h"
#include "game/solve/hint_search.h"

namespace tw {

class HintMessageView;
class MoveButton;

// The hint: on a request (the hint button, H, a game controller's X) it finds, from the
// position now, the first move of a shortest way to the goal and pulses the move button
// of that world direction (the panel turns with the camera, so the button shows where the
// move goes) until the player moves. From a position with no way to the goal it shows how
// many undos lead back to one. After every turn it also checks, silently, whether the
// move lost the stage, and then shows that note once.
//
// The search runs within the frame of the request when it fits STATES_PER_FRAME, and
// otherwise goes on over the next frames with that many states each: no thread, and the
// same frames on every run.
class HintController : public Component {
 public:
  // States expanded per frame: a hint from any shipped stage's start needs fewer (1,310 at
  // most), and a slice takes a few milliseconds of a 16 ms frame on a desktop.
  static constexpr std::size_t STATES_PER_FRAME = 2048;
  // Each search of a hint stops after this many states.
  static constexpr std::size_t MAX_STATES = 4'000'000;
  // A finished search that expanded at most this many states is kept for the next one, so
  // the check after every turn allocates nothing; a larger one gives its memory back.
  static constexpr std::size_t KEPT_SEARCH_STATES = 1 << 16;
  // The pulse: scale and half a period.
  static constexpr float PULSE_SCALE = 1.18f;
  static constexpr double PULSE_HALF_PERIOD = 0.4;

  // In the order +x, -x, +z, -z.
  HintController(std::array<MoveButton*, 4> moveButtons, HintMessageView* message);

  // States expanded per frame from now on (at least one).
  void SetStatesPerFrame(std::size_t states) { statesPerFrame = std::max<std::size_t>(states, 1); }

  // A hint from the position now. Ignored outside play and game over, during a turn and
  // under a panel.
  void Request();
  // A requested hint is still being searched.
  bool IsSearching() const { return search && announce; }
  // The move whose button pulses, while one does.
  const std::optional<InputType>& PulsingMove() const { return pulsing; }

  // One signal per requested hint, when it is known.
  static Observable<Hint> OnHint();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Reset();
  // The fixed stage, read from the live models once per attempt; false (logged) when it
  // cannot be.
  bool EnsureStage();
  // When play begins: the stage and a search for the checks after turns, made ready.
  void Prepare();
  // Brings the positions of the attempt up to the undo history: one per closed step, the
  // position now last.
  bool SyncHistory();
  void StartSearch(bool requested);
  // Ends the running search, keeping it for reuse when it stayed small.
  void ParkSearch();
  void RunSlice();
  void Deliver(const Hint& hint, bool requested);
  void StartPulse(InputType move);
  void StopPulse();
  void AfterPositionChanged();

  std::array<Ref<MoveButton>, 4> moveButtons;
  Ref<HintMessageView> message;
  std::optional<PuzzleStage> stage;
  std::vector<PuzzleState> history;
  std::unique_ptr<HintSearch> search;
  std::unique_ptr<HintSearch> parked;  // a finished search of this stage, for reuse
  // The search was asked for by the player (not the check after a turn).
  bool announce = false;
  // The note about a lost position was shown since the attempt last could win.
  bool lostNoticeShown = false;
  int stepsAtLastSync = -1;
  std::optional<InputType> pulsing;
  int64_t sliceFrame = -1;
  std::size_t statesPerFrame = STATES_PER_FRAME;
  TweenHandle pulse;
};

}  // namespace tw

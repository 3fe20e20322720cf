#pragma once

// What the game benchmarks share: a process state and data folder of their own, the real
// game scene booted on the shipped catalogue or on one stage written in code, an offscreen
// window with the game's renderer, and the synthetic stages of the scaling benchmark.

#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "app/game_content.h"
#include "engine/platform/platform.h"
#include "engine/render/gl_renderer.h"
#include "game/stage_data/id_set.h"
#include "game/stage_data/stage_data.h"

namespace tw::bench {

inline constexpr double STEP = 1.0 / 60.0;

// The engine and every process-wide hub back to a fresh start, with preferences and the
// save file in a scratch folder of this process (nothing reaches the player's own).
void ResetGame();

// The shipped catalogue, sounds and texts; null (with the reason on standard error) when
// they cannot be read.
std::shared_ptr<GameContent> ShippedContent();
// The shipped sounds and texts with a catalogue of one group holding only `stage`.
std::shared_ptr<GameContent> ContentWithStage(StageData stage);

// The shipped stage with the most cells.
IdSet LargestStage(const StageDataHolder& stages);

// A cube of `side`^3 cells: rolling ground (a height field, solid below the surface) with
// blocks of the second kind on the surface, fusion blocks scattered over it and the goal at
// the far corner; the player spawns on the near corner.
StageData SyntheticStage(int side);

class OffscreenView;

// Whether the frames of a boot are drawn (as the player sees them) or only run.
enum class BootFrames { Drawn, LogicOnly };

// A fresh game scene on `stage` of `content`, run until play begins (a tutorial card is
// left up, as the player sees it). With a view, it gets a new renderer, attached once play
// begins, and the boot's frames are drawn unless told otherwise. False if play never began.
bool BootUntilPlay(std::shared_ptr<const GameContent> content, IdSet stage,
                   OffscreenView* view = nullptr, BootFrames frames = BootFrames::Drawn);

// Frames until `done` holds; how many ran, or -1 after `limit`.
template <class Done>
int FramesUntil(Done done, int limit = 1200);

// An offscreen SDL window with the game's GL context and renderer, set as the engine's
// renderer so every frame is drawn and presented as the program does.
class OffscreenView {
 public:
  OffscreenView();
  ~OffscreenView();
  OffscreenView(const OffscreenView&) = delete;
  OffscreenView& operator=(const OffscreenView&) = delete;

  // False (with the reason in Error()) when no window or GL context opens.
  bool Ok() const { return renderer != nullptr; }
  const std::string& Error() const { return error; }
  GlRenderer& Renderer() { return *renderer; }
  Platform& GetPlatform() { return *platform; }
  // A new renderer, for a fresh engine (the old one's caches knew the old engine's meshes).
  void Renew();
  // Frames are still drawn when attached (the default); detached, Frame runs logic only.
  void Attach();
  void Detach();

 private:
  std::unique_ptr<Platform> platform;
  std::unique_ptr<GlRenderer> renderer;
  std::string error;
};

// One frame of the game on screen, timed in parts (seconds): the logic, the draw submission,
// and the whole frame until the driver has finished it (logic, submission, present and
// glFinish, so the next frame waits for nothing drawn before it).
struct SplitFrame {
  double logic = 0;
  double draw = 0;
  double whole = 0;
};
SplitFrame RunSplitFrame(OffscreenView& view);

// Idle frames of the game on screen, the logic and the draw submission timed apart (the
// present, and the driver finishing the frame, are left out of both): the time per iteration is
// their sum, and the counters are logic_ms, draw_ms, frame_ms (the whole frame until the driver
// has finished it: logic, submission, present and glFinish, what the player waits for),
// draws/frame (3-D pass), ui_draws/frame and allocs/frame (heap allocations of logic and
// drawing together).
void RunSplitIdleFrames(benchmark::State& state, OffscreenView& view);

}  // namespace tw::bench

#include "engine/core/engine.h"

template <class Done>
int tw::bench::FramesUntil(Done done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return i;
    Engine::I().Frame(STEP);
  }
  return done() ? limit : -1;
}

#include "engine/core/engine.h"

#include "engine/input/input.h"
#include "engine/reactive/reactive_scheduler.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"

namespace tw {

namespace {
std::unique_ptr<Engine>& Current() {
  static std::unique_ptr<Engine> engine;
  return engine;
}
}  // namespace

Engine& Engine::I() {
  auto& e = Current();
  if (!e) e = std::make_unique<Engine>();
  return *e;
}

void Engine::Reset() {
  auto& e = Current();
  if (e) {
    // Tear down while it is still current: destructors reach back into the engine.
    e->tweens->KillAll(false);
    e->reactive->Clear();
    e->world->DestroyAll();
    e->routines->StopAll();
  }
  e.reset();
  e = std::make_unique<Engine>();
}

Engine::Engine()
    : world(std::make_unique<World>()),
      routines(std::make_unique<RoutineScheduler>()),
      tweens(std::make_unique<TweenManager>()),
      reactive(std::make_unique<ReactiveScheduler>()),
      scenes(std::make_unique<SceneManager>()),
      input(std::make_unique<Input>()) {}

Engine::~Engine() = default;

void Engine::Frame(double realDelta) {
  // 1. Platform events into the input state.
  input->BeginFrame();
  if (eventPump) eventPump(*input);
  input->ApplyInjected();
  // 2. Time.
  time.Advance(realDelta);
  // 3. A loaded scene whose activation is allowed becomes active.
  scenes->ActivatePending(time.FrameCount());
  // 4. Start, then Update, in creation order.
  world->StartAndUpdate();
  // 5. Due timers, frame delays and per-frame streams.
  reactive->Update(time);
  // 6. Routines whose wait is over.
  routines->Update(time.FrameCount(), time.TimeSinceStart(), time.UnscaledTimeSinceStart());
  // 7. Tweens, with their completion callbacks (routines awaiting a tween resume there too).
  tweens->Update(time.DeltaTime(), time.UnscaledDeltaTime());
  // 8. Objects destroyed this frame leave; what was bound to them ends.
  world->FlushDestroyed();
  tweens->KillDeadLinks();
  routines->Collect();
  // 9. Render.
  if (renderer) renderer->Render();
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames, double step) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frame(step);
  }
  return done();
}

void Engine::RunFrames(int frames, double step) {
  for (int i = 0; i < frames; ++i) Frame(step);
}

}  // namespace tw

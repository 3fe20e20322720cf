#include "engine/core/engine.h"

#include "engine/input/input.h"
#include "engine/reactive/reactive_scheduler.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"

namespace tw {

namespace {
// The current engine stays reachable while it is being deleted: destructors of objects,
// routines and subscriptions reach back into it, also at program exit.
struct CurrentEngine {
  Engine* engine = nullptr;
  ~CurrentEngine() {
    delete engine;
    engine = nullptr;
  }
};

CurrentEngine& Current() {
  static CurrentEngine current;
  return current;
}
}  // namespace

Engine& Engine::I() {
  auto& c = Current();
  if (!c.engine) c.engine = new Engine();
  return *c.engine;
}

void Engine::Reset() {
  auto& c = Current();
  delete c.engine;
  c.engine = new Engine();
}

void Engine::Shutdown() {
  auto& c = Current();
  delete c.engine;
  c.engine = nullptr;
}

// Routines stop first: a killed tween must not resume a routine that would then change
// game state (record undo, publish events) in the middle of the teardown. Destroying
// objects may start tweens or routines of its own, so both are ended once more after it.
void Engine::Teardown() {
  routines->StopAll();
  tweens->KillAll(false);
  reactive->Clear();
  world->DestroyAll();
  routines->StopAll();
  tweens->KillAll(false);
  reactive->Clear();
}

Engine::Engine()
    : world(std::make_unique<World>()),
      routines(std::make_unique<RoutineScheduler>()),
      tweens(std::make_unique<TweenManager>()),
      reactive(std::make_unique<ReactiveScheduler>()),
      scenes(std::make_unique<SceneManager>()),
      input(std::make_unique<Input>()) {}

// Tear down while every subsystem still exists.
Engine::~Engine() {
  Teardown();
}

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

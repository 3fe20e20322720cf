#pragma once

#include <functional>
#include <memory>

#include "engine/core/time.h"

namespace tw {

class World;
class RoutineScheduler;
class TweenManager;
class ReactiveScheduler;
class SceneManager;
class Input;

// Hook for what the frame loop draws; nothing is drawn headless.
class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  virtual void Render() = 0;
};

// Owns the engine's subsystems and runs one frame in the documented order.
// One engine is current per process; tests make a fresh one with Reset().
class Engine {
 public:
  static Engine& I();
  // Drops every object, routine, tween and timer and starts a clean engine.
  static void Reset();
  // Ends the current engine now, while the program's other state still exists; the
  // program calls it before returning from main instead of leaving it to static
  // destruction, whose order across files is not defined.
  static void Shutdown();

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& GetTime() { return time; }
  World& GetWorld() { return *world; }
  RoutineScheduler& GetRoutines() { return *routines; }
  TweenManager& GetTweens() { return *tweens; }
  ReactiveScheduler& GetReactive() { return *reactive; }
  SceneManager& GetScenes() { return *scenes; }
  Input& GetInput() { return *input; }

  // Polls platform events into the input state before each frame (set by the platform).
  void SetEventPump(std::function<void(Input&)> pump) { eventPump = std::move(pump); }
  void SetRenderer(FrameRenderer* r) { renderer = r; }

  // One frame: events, time, scene activation, Start/Update, timers, routines, tweens,
  // removal of destroyed objects, render.
  void Frame(double realDelta);
  // Frames at a fixed step until `done` holds or `maxFrames` ran; returns whether it held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames, double step = 1.0 / 60.0);
  void RunFrames(int frames, double step = 1.0 / 60.0);

 private:
  // Ends every object, routine, tween and timer; the subsystems stay usable.
  void Teardown();

  Time time;
  std::unique_ptr<World> world;
  std::unique_ptr<RoutineScheduler> routines;
  std::unique_ptr<TweenManager> tweens;
  std::unique_ptr<ReactiveScheduler> reactive;
  std::unique_ptr<SceneManager> scenes;
  std::unique_ptr<Input> input;
  std::function<void(Input&)> eventPump;
  FrameRenderer* renderer = nullptr;
};

}  // namespace tw

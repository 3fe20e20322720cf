/*
 * Builds scenes from registered builders, either at once or through a queue of load operations.
 * LoadAsync stamps an operation with the current frame, and ActivatePending later completes at
 * most one per call. Both routes end in Activate, which replaces the active scene, runs the
 * builder, starts the pending objects and then tells the listener.
 */
#include "engine/scene/scene_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace tw {

void SceneLoadOperation::OnCompleted(std::function<void()> callback) {
  if (done) {
    callback();
  } else {
    completed.push_back(std::move(callback));
  }
}

void SceneManager::Register(const std::string& name, Builder builder) {
  builders[name] = std::move(builder);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadAsync(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("unknown scene: " + name);
    return nullptr;
  }
  auto op = std::make_shared<SceneLoadOperation>();
  op->sceneName = name;
  op->requestedFrame = Engine::I().GetTime().FrameCount();
  pending.push_back(op);
  return op;
}

void SceneManager::LoadImmediate(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("unknown scene: " + name);
    return;
  }
  Activate(name);
}

const std::string& SceneManager::ActiveSceneName() const {
  return Engine::I().GetWorld().ActiveScene().Name();
}

void SceneManager::ActivatePending(int64_t frame) {
  // Only the first one in line may activate; later ones wait their turn even while it is held,
  // so scenes never activate out of the order they were asked for.
  if (pending.empty()) return;
  auto op = pending.front();
  // An operation requested in frame 10 is refused while frame is 10 and can activate from 11 on.
  if (op->requestedFrame >= frame || !op->allowActivation) return;
  // The local shared_ptr keeps the operation alive after it leaves the queue, even if the caller
  // dropped its own.
  pending.erase(pending.begin());
  Activate(op->sceneName);
  // Set before the callbacks run, so one that calls OnCompleted again is answered immediately
  // instead of being stored in a list that has already been taken.
  op->done = true;
  auto callbacks = std::move(op->completed);
  op->completed.clear();
  for (auto& cb : callbacks) cb();
}

void SceneManager::Activate(const std::string& name) {
  World& world = Engine::I().GetWorld();
  Scene& scene = world.ReplaceActiveScene(name);
  // at() throws for an unknown name; both callers check IsRegistered first.
  builders.at(name)(scene);
  world.StartPending(scene);
  if (activated) activated(name);
}

}  // namespace tw

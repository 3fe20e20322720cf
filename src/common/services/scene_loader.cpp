#include "common/services/scene_loader.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_manager.h"

namespace tw {

namespace {

struct LoaderState {
  bool isChangeSceneAllowed = false;
  bool isLoading = false;
  RoutineHandle routine;
};

LoaderState& State() {
  static LoaderState state;
  return state;
}

// Not owned by any scene object: it outlives the scene it replaces.
Routine LoadRoutine(std::string sceneName, std::function<void()> onLoaded) {
  std::shared_ptr<SceneLoadOperation> operation = Engine::I().GetScenes().LoadAsync(sceneName);
  if (!operation) {
    // Unknown scene (logged by the scene manager): back to idle so later loads still work.
    State().isLoading = false;
    co_return;
  }
  operation->allowActivation = State().isChangeSceneAllowed;
  // Named waits: g++ 12 frees a braced temporary inside co_await twice.
  WaitUntil allowed{[] { return State().isChangeSceneAllowed; }};
  co_await allowed;
  operation->allowActivation = true;
  WaitUntil activated{[operation] { return operation->IsDone(); }};
  co_await activated;
  if (onLoaded) onLoaded();
  State().isLoading = false;
}

}  // namespace

bool SceneLoader::IsLoading() {
  LoaderState& state = State();
  // A load whose routine was stopped from outside (the engine was reset) is over.
  if (state.isLoading && state.routine.IsDone()) state.isLoading = false;
  return state.isLoading;
}

bool SceneLoader::IsChangeSceneAllowed() {
  return State().isChangeSceneAllowed;
}

void SceneLoader::Load(const std::string& sceneName, std::function<void()> onLoaded) {
  Begin(sceneName, std::move(onLoaded), true);
}

void SceneLoader::PreLoad(const std::string& sceneName, std::function<void()> onLoaded) {
  Begin(sceneName, std::move(onLoaded), false);
}

void SceneLoader::Begin(const std::string& sceneName, std::function<void()> onLoaded,
                        bool allowed) {
  if (IsLoading()) return;
  LoaderState& state = State();
  state.isChangeSceneAllowed = allowed;
  state.isLoading = true;
  state.routine.Stop();
  state.routine = RoutineHandle::Start(LoadRoutine(sceneName, std::move(onLoaded)));
}

void SceneLoader::AllowChangeScene() {
  State().isChangeSceneAllowed = true;
}

}  // namespace tw

#pragma once

#include <string>
#include <utility>

#include "common/services/scene_loader.h"
#include "common/services/scene_search.h"
#include "engine/core/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace tw {

// The controller of a scene. TScene is the concrete controller; with TArgument, the caller
// hands the new scene a value, captured at the call and delivered unchanged once the
// scene's components exist.
template <class TScene, class TArgument = void>
class SceneBase;

// Whatever takes the argument a scene is opened with (every SceneBase with an argument).
template <class TArgument>
class SceneArgumentReceiver {
 public:
  virtual ~SceneArgumentReceiver() = default;
  virtual void ReceiveSceneArgument(const TArgument& argument) = 0;
};

// Whatever starts when its scene is opened without an argument (every SceneBase).
class SceneStartReceiver {
 public:
  virtual ~SceneStartReceiver() = default;
  virtual void ReceiveSceneStart() = 0;
};

// Opens a scene by name with an argument, for code in a room below the scene's controller:
// the first SceneArgumentReceiver<TArgument> of the loaded scene gets the value.
template <class TArgument>
class SceneDoor {
 public:
  static void ChangeScene(const std::string& sceneName, TArgument argument) {
    SceneLoader::Load(
        sceneName, [sceneName, argument = std::move(argument)] { Deliver(sceneName, argument); });
  }
  static void PreLoad(const std::string& sceneName, TArgument argument) {
    SceneLoader::PreLoad(
        sceneName, [sceneName, argument = std::move(argument)] { Deliver(sceneName, argument); });
  }

 private:
  static void Deliver(const std::string& sceneName, const TArgument& argument) {
    Scene& scene = Engine::I().GetWorld().ActiveScene();
    if (scene.Name() != sceneName) return;
    if (auto* receiver = FindInScene<SceneArgumentReceiver<TArgument>>(scene)) {
      receiver->ReceiveSceneArgument(argument);
    }
  }
};

// The same without an argument: the first SceneStartReceiver of the loaded scene starts.
template <>
class SceneDoor<void> {
 public:
  static void ChangeScene(const std::string& sceneName) {
    SceneLoader::Load(sceneName, [sceneName] { Deliver(sceneName); });
  }
  static void PreLoad(const std::string& sceneName) {
    SceneLoader::PreLoad(sceneName, [sceneName] { Deliver(sceneName); });
  }

 private:
  static void Deliver(const std::string& sceneName) {
    Scene& scene = Engine::I().GetWorld().ActiveScene();
    if (scene.Name() != sceneName) return;
    if (auto* receiver = FindInScene<SceneStartReceiver>(scene)) receiver->ReceiveSceneStart();
  }
};

// What every scene controller shares: its scene's name, finding it, switching to it.
// TScene names its scene with `static constexpr const char* SCENE_NAME`.
template <class TScene>
class SceneController : public Component, public SceneStartReceiver {
 public:
  static const std::string& SceneName() {
    static const std::string name = TScene::SCENE_NAME;
    return name;
  }
  // The first TScene of the loaded scene of that name (root objects in order, each with its
  // active descendants), or null.
  static TScene* SceneBaseInScene() {
    Scene& scene = Engine::I().GetWorld().ActiveScene();
    if (scene.Name() != SceneName()) return nullptr;
    return FindInScene<TScene>(scene);
  }
  static void ChangeScene() { SceneLoader::Load(SceneName(), OnSceneLoaded); }
  static void PreLoad() { SceneLoader::PreLoad(SceneName(), OnSceneLoaded); }
  // The same permission whichever scene class it is asked through.
  static void AllowChangeScene() { SceneLoader::AllowChangeScene(); }

  void ReceiveSceneStart() final { StartScene(); }

 private:
  // The scene was opened without an argument.
  virtual void StartScene() = 0;

  static void OnSceneLoaded() {
    SceneController* controller = SceneBaseInScene();
    if (controller) controller->StartScene();
  }
};

template <class TScene>
class SceneBase<TScene, void> : public SceneController<TScene> {
 protected:
  virtual void OnStartScene() = 0;

 private:
  void StartScene() final { OnStartScene(); }
};

template <class TScene, class TArgument>
class SceneBase : public SceneController<TScene>, public SceneArgumentReceiver<TArgument> {
  using Base = SceneController<TScene>;

 public:
  using Base::ChangeScene;
  using Base::PreLoad;

  static void ChangeScene(TArgument argument) {
    SceneDoor<TArgument>::ChangeScene(Base::SceneName(), std::move(argument));
  }
  static void PreLoad(TArgument argument) {
    SceneDoor<TArgument>::PreLoad(Base::SceneName(), std::move(argument));
  }

  void ReceiveSceneArgument(const TArgument& argument) final { OnStartScene(argument); }

 protected:
  virtual void OnStartScene(const TArgument& argument) = 0;

 private:
  // Opened without an argument: the default value.
  void StartScene() final { OnStartScene(TArgument{}); }
};

}  // namespace tw

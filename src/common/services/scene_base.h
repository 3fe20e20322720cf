#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "common/services/scene_loader.h"
#include "common/services/scene_search.h"
#include "engine/core/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace tw {

// The scene name of a controller class: its name without namespace, every "Scene" deleted
// (TitleScene -> "Title").
std::string SceneNameOfClass(std::string_view className);

// The controller of a scene. TScene is the concrete controller; with TArgument, the caller
// hands the new scene a value, captured at the call and delivered unchanged once the
// scene's components exist.
template <class TScene, class TArgument = void>
class SceneBase;

template <class TScene>
class SceneBase<TScene, void> : public Component {
 public:
  static const std::string& SceneName() {
    static const std::string name = SceneNameOfClass(ReadableTypeName(typeid(TScene)));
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

 protected:
  virtual void OnStartScene() = 0;

 private:
  static void OnSceneLoaded() {
    SceneBase* controller = SceneBaseInScene();
    if (controller) controller->OnStartScene();
  }
};

template <class TScene, class TArgument>
class SceneBase : public SceneBase<TScene, void> {
  using Base = SceneBase<TScene, void>;

 public:
  using Base::ChangeScene;
  using Base::PreLoad;

  static void ChangeScene(TArgument argument) {
    SceneLoader::Load(Base::SceneName(),
                      [argument = std::move(argument)] { OnSceneLoaded(argument); });
  }
  static void PreLoad(TArgument argument) {
    SceneLoader::PreLoad(Base::SceneName(),
                         [argument = std::move(argument)] { OnSceneLoaded(argument); });
  }

 protected:
  virtual void OnStartScene(const TArgument& argument) = 0;
  // Started without an argument: the default value.
  void OnStartScene() override { OnStartScene(TArgument{}); }

 private:
  static void OnSceneLoaded(const TArgument& argument) {
    SceneBase* controller = Base::SceneBaseInScene();
    if (controller) controller->OnStartScene(argument);
  }
};

}  // namespace tw

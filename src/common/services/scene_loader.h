#pragma once

#include <functional>
#include <string>

namespace tw {

// Switches scenes one at a time: the next scene loads in the background and becomes active
// once the change is allowed, then `onLoaded` runs (its components exist by then). A request
// made while a load runs is dropped, completion included.
class SceneLoader {
 public:
  // Loads and switches as soon as the scene is ready.
  static void Load(const std::string& sceneName, std::function<void()> onLoaded = {});
  // Loads and holds the scene back until AllowChangeScene.
  static void PreLoad(const std::string& sceneName, std::function<void()> onLoaded = {});
  // Lets the pending scene through, whichever it is.
  static void AllowChangeScene();

  static bool IsLoading();
  static bool IsChangeSceneAllowed();

 private:
  static void Begin(const std::string& sceneName, std::function<void()> onLoaded, bool allowed);
};

}  // namespace tw

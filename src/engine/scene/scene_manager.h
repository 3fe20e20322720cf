#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tw {

class Scene;

// An asynchronous scene load. It takes at least one frame and activates only while
// `allowActivation` holds; completion callbacks run after the new scene is built.
class SceneLoadOperation {
 public:
  bool allowActivation = true;
  bool IsDone() const { return done; }
  const std::string& SceneName() const { return sceneName; }
  void OnCompleted(std::function<void()> callback);

 private:
  friend class SceneManager;
  std::string sceneName;
  int64_t requestedFrame = 0;
  bool done = false;
  std::vector<std::function<void()>> completed;
};

// Scenes registered by name with a function that builds their objects.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  void Register(const std::string& name, Builder builder);
  bool IsRegistered(const std::string& name) const { return builders.count(name) > 0; }
  // Returns null (and logs) for an unknown scene.
  std::shared_ptr<SceneLoadOperation> LoadAsync(const std::string& name);
  // Loads at once (program start, tests).
  void LoadImmediate(const std::string& name);
  const std::string& ActiveSceneName() const;
  // Frame loop step 3.
  void ActivatePending(int64_t frame);
  // Called after a scene became active, with its name.
  void SetActivatedListener(std::function<void(const std::string&)> listener) {
    activated = std::move(listener);
  }

 private:
  void Activate(const std::string& name);

  std::map<std::string, Builder> builders;
  std::vector<std::shared_ptr<SceneLoadOperation>> pending;
  std::function<void(const std::string&)> activated;
};

}  // namespace tw

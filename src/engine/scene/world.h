#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/scene.h"

namespace tw {

class Component;
class SceneObject;

// Owns every scene object and drives component lifecycles.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Scene& ActiveScene() { return *activeScene; }
  Scene& PersistentScene() { return *persistentScene; }

  // Start for components not yet started, then Update for every active one, in creation order.
  void StartAndUpdate();
  // Start for not yet started components of one scene (used when a scene is activated).
  void StartPending(Scene& scene);
  // Removes objects destroyed this frame.
  void FlushDestroyed();
  // Replaces the active scene with a new empty one; the old one's objects are removed now.
  Scene& ReplaceActiveScene(std::string name);
  void DestroyAll();

  int ObjectCount() const { return static_cast<int>(objects.size()); }
  bool IsIterating() const { return iterating; }

 private:
  friend class SceneObject;
  friend class Component;

  SceneObject& NewObject(std::string name, Scene* scene);
  void RegisterComponent(Component* component);
  // Brings the component's bit in `runnable` up to date with its flags.
  void SyncComponent(const Component& component);
  // The first slot at or after `from` whose bit is set, or `end`.
  size_t NextRunnable(size_t from, size_t end) const;
  void RequestDestroy(SceneObject& object);
  void RemoveNow(SceneObject& object);
  void RemoveTree(SceneObject& object);
  void RemoveAllRoots(Scene& scene);
  void CompactComponents();

  std::unordered_map<uint64_t, std::unique_ptr<SceneObject>> objects;
  std::vector<Component*> components;  // creation order; nulls removed at frame end
  // One bit per slot of `components`: active and enabled, and still to start or to update.
  // A frame walks the set bits only.
  std::vector<uint64_t> runnable;
  std::vector<uint64_t> destroyQueue;
  std::unique_ptr<Scene> activeScene;
  std::unique_ptr<Scene> persistentScene;
  uint64_t nextId = 1;
  bool iterating = false;
  bool needsCompact = false;
};

}  // namespace tw

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/reactive/subscription.h"
#include "engine/scene/component.h"
#include "engine/scene/components_view.h"
#include "engine/scene/life_token.h"
#include "engine/scene/transform.h"

namespace tw {

class Scene;
class World;

// A named node of the scene tree with a transform, an active flag and components.
class SceneObject {
 public:
  // Creates an object in the active scene (or under `parent`).
  static SceneObject& Create(std::string name, Transform* parent = nullptr);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  uint64_t Id() const { return id; }
  Transform& GetTransform() { return transform; }
  const Transform& GetTransform() const { return transform; }
  const LifeTokenPtr& Life() const { return life; }
  Scene* GetScene() const { return scene; }

  bool ActiveSelf() const { return activeSelf; }
  // Active itself and every ancestor active; kept up to date as flags and parents change.
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool active);

  // Removes the object and its subtree at the end of the frame.
  void Destroy();
  bool IsDestroying() const { return destroyRequested; }
  // Keeps the object (a root) across scene changes.
  void DontDestroyOnLoad();

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed) return t;
    }
    return nullptr;
  }
  // Walked in place, without a copy (see ComponentsView).
  template <class T>
  ComponentsView<T> GetComponents() const {
    return ComponentsView<T>(components);
  }
  // Depth first from this object; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform.Children()) {
      if (T* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // The same into `out` (emptied first), for a caller that keeps its buffer.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
    out.clear();
    CollectInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() {
    for (Transform* t = &transform; t; t = t->Parent()) {
      if (T* c = t->Object().GetComponent<T>()) return c;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  // Disposed when the object is removed.
  void BindSubscription(Subscription subscription);

 private:
  friend class Component;
  friend class Transform;
  friend class World;
  friend class Scene;

  SceneObject(std::string name, uint64_t id, Scene* scene, World* world);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform.Children()) {
      child->Object().CollectInChildren<T>(out, includeInactive);
    }
  }
  void Attach(std::unique_ptr<Component> component);
  void OnBecameRoot();
  void OnLeftRoots();
  int RootIndex() const;
  void SetRootIndex(int index);
  void MoveTreeToScene(Scene* target);
  void OnHierarchyActiveMaybeChanged();
  bool ActiveFromParent() const;
  void CacheActiveInSubtree(bool nowActive);
  void PropagateActivation(bool nowActive);

  std::string name;
  uint64_t id;
  Scene* scene;
  World* world;
  Transform transform{*this};
  LifeTokenPtr life = std::make_shared<LifeToken>();
  bool activeSelf = true;
  bool activeInHierarchy = true;
  bool destroyRequested = false;
  std::vector<std::unique_ptr<Component>> components;
  std::vector<Subscription> subscriptions;
};

template <class T>
T* Component::GetComponent() const {
  return owner->GetComponent<T>();
}

}  // namespace tw

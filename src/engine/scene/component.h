#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/life_token.h"

namespace tw {

class SceneObject;
class Transform;
template <class T>
class ComponentsView;

// Behaviour attached to a scene object. Lifecycle: Awake (first time the object is active),
// OnEnable, Start (before its first Update), Update, OnDisable, OnDestroy.
class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& Object() const { return *owner; }
  Transform& GetTransform() const;
  const LifeTokenPtr& Life() const { return life; }

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  bool IsActiveAndEnabled() const;

  // Runs the routine at once up to its first wait; it stops when this object is destroyed or
  // deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base marks the component as one that never updates, so the world stops visiting it;
  // overrides do not call it.
  virtual void Update();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class World;
  template <class T>
  friend class ComponentsView;

  void RunEnable();
  void RunDisable();

  SceneObject* owner = nullptr;
  LifeTokenPtr life = std::make_shared<LifeToken>();
  bool enabled = true;
  bool awoken = false;
  bool started = false;
  bool enabledCalled = false;  // OnEnable ran without a matching OnDisable
  bool destroyed = false;
  bool updatesNothing = false;  // Update is the base's
  size_t worldSlot = 0;         // index in the world's component list
  std::vector<RoutineHandle> routines;
};

}  // namespace tw

// Component::GetComponent is defined in scene_object.h.
#include "engine/scene/scene_object.h"

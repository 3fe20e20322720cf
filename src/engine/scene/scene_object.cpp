/*
 * Creates scene objects, keeps their cached active state in step with the tree and moves them
 * between scenes. A change of activeSelf or of parent goes through OnHierarchyActiveMaybeChanged,
 * which first rewrites the cached flags of the subtree and then walks it again to run component
 * handlers. Objects without a parent are ordered by their scene's root list, the others by their
 * parent's child list, so reparenting has to update both sides.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace tw {

SceneObject::SceneObject(std::string name, uint64_t id, Scene* scene, World* world)
    : name(std::move(name)), id(id), scene(scene), world(world) {}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
  World& world = Engine::I().GetWorld();
  // A child takes its parent's scene even when another one is active, which keeps the tree within
  // one scene.
  Scene* scene = parent ? parent->Object().scene : &world.ActiveScene();
  SceneObject& object = world.NewObject(std::move(name), scene);
  if (parent) {
    object.transform.parent = parent;
    parent->children.push_back(&object.transform);
    // Copied directly, without a walk: the new object has no components whose handlers would need
    // to run.
    object.activeInHierarchy = parent->Object().activeInHierarchy;
  } else {
    scene->roots.push_back(&object);
  }
  return object;
}

// Looks one level up only, because the parent's cached flag already accounts for its ancestors.
// The parent's cache must therefore be current before this is called.
bool SceneObject::ActiveFromParent() const {
  if (!activeSelf || !life->alive) return false;
  const Transform* p = transform.Parent();
  return p ? p->Object().activeInHierarchy : true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf == active) return;
  activeSelf = active;
  OnHierarchyActiveMaybeChanged();
}

void SceneObject::OnHierarchyActiveMaybeChanged() {
  const bool nowActive = ActiveFromParent();
  // Under an inactive parent the result is false before and after a toggle of activeSelf, so no
  // handler runs.
  if (nowActive == activeInHierarchy) return;
  CacheActiveInSubtree(nowActive);
  PropagateActivation(nowActive);
}

// The whole subtree's flags change before any handler runs, so a handler sees every object
// as it now is. Children that are inactive themselves stay inactive with their subtrees.
void SceneObject::CacheActiveInSubtree(bool nowActive) {
  activeInHierarchy = nowActive;
  for (auto& c : components) world->SyncComponent(*c);
  for (Transform* child : transform.Children()) {
    SceneObject& o = child->Object();
    if (o.activeSelf && o.life->alive) o.CacheActiveInSubtree(nowActive);
  }
}

namespace {

// The copies a walk iterates over, one set per depth of the walk and kept between walks, so
// toggling pooled objects allocates nothing once the buffers have grown.
struct WalkBuffers {
  std::vector<Component*> components;
  std::vector<Transform*> children;
};
// Held by pointer because a nested walk may grow this vector while outer walks still hold
// references to their buffers. Both variables are shared by all objects, so walks must stay on one
// thread.
std::vector<std::unique_ptr<WalkBuffers>> walkBuffers;
size_t walkDepth = 0;

}  // namespace

void SceneObject::PropagateActivation(bool nowActive) {
  if (walkBuffers.size() <= walkDepth) walkBuffers.push_back(std::make_unique<WalkBuffers>());
  WalkBuffers& buffers = *walkBuffers[walkDepth];
  ++walkDepth;
  // Restores the depth on every exit, including an exception from a handler; otherwise later walks
  // would start at the wrong buffer set.
  struct DepthGuard {
    ~DepthGuard() { --walkDepth; }
  } depthGuard;
  // Components may add children or toggle objects while we walk: iterate over copies.
  std::vector<Component*>& current = buffers.components;
  current.clear();
  for (auto& c : components) current.push_back(c.get());
  for (Component* c : current) {
    if (c->destroyed) continue;
    if (nowActive) {
      if (!c->awoken) {
        c->awoken = true;
        c->Awake();
      }
      // Checked again after Awake, which may have disabled the component or deactivated the
      // object. RunEnable itself ignores a component that is already enabled.
      if (c->enabled && ActiveInHierarchy()) c->RunEnable();
    } else {
      // Also needed for disabled components: SetEnabled(false) leaves their routines running, so
      // deactivation is what ends them.
      c->StopAllRoutines();
      c->RunDisable();
    }
  }
  std::vector<Transform*>& children = buffers.children;
  children.assign(transform.Children().begin(), transform.Children().end());
  for (Transform* child : children) {
    if (child->Object().activeSelf) child->Object().PropagateActivation(nowActive);
  }
}

// Owner and world registration are in place before Awake, so the handler can already reach its
// object. On an inactive object Awake is left to the first activation walk, which finds awoken
// still false.
void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner = this;
  components.push_back(std::move(component));
  world->RegisterComponent(c);
  if (ActiveInHierarchy()) {
    c->awoken = true;
    c->Awake();
    if (c->enabled && ActiveInHierarchy() && !c->destroyed) c->RunEnable();
  }
}

void SceneObject::Destroy() {
  if (destroyRequested || !life->alive) return;
  // Makes repeated calls harmless: the world gets one request per object.
  destroyRequested = true;
  world->RequestDestroy(*this);
}

void SceneObject::DontDestroyOnLoad() {
  // Scene membership belongs to whole trees, so a call on a grandchild keeps its root and
  // everything below it.
  Transform* root = &transform;
  while (root->Parent()) root = root->Parent();
  SceneObject& r = root->Object();
  World& world = Engine::I().GetWorld();
  if (r.scene == &world.PersistentScene()) return;
  if (r.scene) {
    auto& roots = r.scene->roots;
    // Must happen while r.scene still names the old scene; the move below overwrites it.
    roots.erase(std::remove(roots.begin(), roots.end(), &r), roots.end());
  }
  r.MoveTreeToScene(&world.PersistentScene());
  world.PersistentScene().roots.push_back(&r);
}

// Retags each descendant, inactive ones included, using an explicit stack instead of recursion.
// The root lists are left to the caller.
void SceneObject::MoveTreeToScene(Scene* target) {
  std::vector<SceneObject*> stack{this};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->scene = target;
    for (Transform* c : o->transform.Children()) stack.push_back(&c->Object());
  }
}

void SceneObject::BindSubscription(Subscription subscription) {
  subscriptions.push_back(std::move(subscription));
}

// Appends at the end, so a detached object becomes the last root of the scene it already belonged
// to.
void SceneObject::OnBecameRoot() {
  if (scene) scene->roots.push_back(this);
}

void SceneObject::OnLeftRoots() {
  if (!scene) return;
  auto& roots = scene->roots;
  roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
}

int SceneObject::RootIndex() const {
  if (!scene) return 0;
  auto it = std::find(scene->roots.begin(), scene->roots.end(), this);
  // For an object that is not listed, find returns end and the result is the list's size.
  return static_cast<int>(it - scene->roots.begin());
}

void SceneObject::SetRootIndex(int index) {
  if (!scene) return;
  auto& roots = scene->roots;
  roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
  // The index counts positions after the removal: with roots A, B, C, moving A to 1 gives B, A, C.
  // Clamping lets SetAsLastSibling pass a huge index to mean the end.
  index = std::clamp(index, 0, static_cast<int>(roots.size()));
  roots.insert(roots.begin() + index, this);
}

}  // namespace tw

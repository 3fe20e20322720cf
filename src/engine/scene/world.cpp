#include "engine/scene/world.h"

#include <algorithm>
#include <bit>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace tw {

World::World()
    : activeScene(std::make_unique<Scene>("")),
      persistentScene(std::make_unique<Scene>("DontDestroyOnLoad")) {}

World::~World() {
  DestroyAll();
}

SceneObject& World::NewObject(std::string name, Scene* scene) {
  const uint64_t id = nextId++;
  auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), id, scene, this));
  SceneObject& ref = *object;
  objects.emplace(id, std::move(object));
  return ref;
}

void World::RegisterComponent(Component* component) {
  component->worldSlot = components.size();
  components.push_back(component);
  if (runnable.size() * 64 < components.size()) runnable.push_back(0);
  SyncComponent(*component);
}

void World::SyncComponent(const Component& component) {
  const size_t slot = component.worldSlot;
  const uint64_t bit = uint64_t{1} << (slot % 64);
  const bool runs =
      component.IsActiveAndEnabled() && !(component.started && component.updatesNothing);
  if (runs) {
    runnable[slot / 64] |= bit;
  } else {
    runnable[slot / 64] &= ~bit;
  }
}

size_t World::NextRunnable(size_t from, size_t end) const {
  size_t word = from / 64;
  if (word >= runnable.size()) return end;
  uint64_t bits = runnable[word] & (~uint64_t{0} << (from % 64));
  while (bits == 0) {
    if (++word >= runnable.size()) return end;
    bits = runnable[word];
  }
  const size_t slot = word * 64 + static_cast<size_t>(std::countr_zero(bits));
  return slot < end ? slot : end;
}

// The flags are read again at every step, so what a handler turns on or off ahead of the
// walk is seen in the same pass, exactly as if every component were asked in turn.
void World::StartAndUpdate() {
  iterating = true;
  const size_t count = components.size();
  for (size_t i = NextRunnable(0, count); i < count; i = NextRunnable(i + 1, count)) {
    Component* c = components[i];
    if (c && !c->started && c->IsActiveAndEnabled()) {
      c->started = true;
      c->Start();
    }
  }
  for (size_t i = NextRunnable(0, count); i < count; i = NextRunnable(i + 1, count)) {
    Component* c = components[i];
    if (c && c->started && c->IsActiveAndEnabled()) {
      c->Update();
      // Still listed means still alive: a scene change inside Update removes objects at once.
      if (components[i] == c && c->updatesNothing) SyncComponent(*c);
    }
  }
  iterating = false;
}

void World::StartPending(Scene& scene) {
  const size_t count = components.size();
  for (size_t i = NextRunnable(0, count); i < count; i = NextRunnable(i + 1, count)) {
    Component* c = components[i];
    if (c && !c->started && c->Object().GetScene() == &scene && c->IsActiveAndEnabled()) {
      c->started = true;
      c->Start();
    }
  }
}

void World::RequestDestroy(SceneObject& object) {
  destroyQueue.push_back(object.Id());
}

void World::FlushDestroyed() {
  // OnDestroy handlers may destroy more objects: keep going until the queue is empty.
  while (!destroyQueue.empty()) {
    std::vector<uint64_t> queue;
    queue.swap(destroyQueue);
    for (uint64_t id : queue) {
      auto it = objects.find(id);
      if (it != objects.end()) RemoveNow(*it->second);
    }
  }
  if (needsCompact) CompactComponents();
}

namespace {

void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.GetTransform().Children()) CollectSubtree(child->Object(), out);
}

}  // namespace

void World::RemoveNow(SceneObject& object) {
  std::vector<SceneObject*> subtree;
  // OnDestroy may add children or components to what is leaving: collect again until nothing
  // new turned up, so they leave too instead of staying behind with a dangling parent.
  for (size_t seen = 0;;) {
    subtree.clear();
    CollectSubtree(object, subtree);
    bool added = false;
    // Children first, as they leave before their parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
      SceneObject* o = *it;
      for (size_t i = 0; i < o->components.size(); ++i) {
        Component* c = o->components[i].get();
        if (c->destroyed) continue;
        added = true;
        c->StopAllRoutines();
        c->RunDisable();
        if (c->awoken) c->OnDestroy();
        c->destroyed = true;
        SyncComponent(*c);
      }
    }
    if (!added && subtree.size() == seen) break;
    seen = subtree.size();
  }
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    SceneObject* o = *it;
    o->subscriptions.clear();
    o->life->alive = false;
    o->activeInHierarchy = false;
    for (auto& c : o->components) {
      c->life->alive = false;
      if (c->worldSlot < components.size() && components[c->worldSlot] == c.get()) {
        components[c->worldSlot] = nullptr;
      }
    }
  }
  needsCompact = true;
  object.transform.DetachFromParent();
  if (Scene* s = object.scene) {
    auto& roots = s->roots;
    roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
  }
  for (SceneObject* o : subtree) objects.erase(o->Id());
}

// Slots before the first hole keep their place and their bits: a stage of blocks made at
// the start is not walked again because an object made after it went away.
void World::CompactComponents() {
  if (iterating) return;
  const size_t firstHole = static_cast<size_t>(
      std::find(components.begin(), components.end(), nullptr) - components.begin());
  size_t kept = firstHole;
  for (size_t i = firstHole; i < components.size(); ++i) {
    if (components[i]) components[kept++] = components[i];
  }
  components.resize(kept);
  runnable.resize((kept + 63) / 64);
  for (size_t i = firstHole; i < kept; ++i) {
    components[i]->worldSlot = i;
    SyncComponent(*components[i]);
  }
  if (kept % 64 != 0) runnable.back() &= (uint64_t{1} << (kept % 64)) - 1;
  needsCompact = false;
}

void World::RemoveAllRoots(Scene& scene) {
  // OnDestroy handlers may make new roots on the way: they go too.
  auto& roots = scene.roots;
  while (!roots.empty()) {
    SceneObject* root = roots.front();
    RemoveNow(*root);
    if (!roots.empty() && roots.front() == root) roots.erase(roots.begin());
  }
}

Scene& World::ReplaceActiveScene(std::string name) {
  RemoveAllRoots(*activeScene);
  activeScene = std::make_unique<Scene>(std::move(name));
  CompactComponents();
  return *activeScene;
}

void World::DestroyAll() {
  for (Scene* s : {activeScene.get(), persistentScene.get()}) {
    RemoveAllRoots(*s);
  }
  objects.clear();
  components.clear();
  runnable.clear();
  destroyQueue.clear();
}

}  // namespace tw

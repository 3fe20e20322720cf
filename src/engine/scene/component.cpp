/*
 * Gates a component's callbacks and routines on its own flags and on whether its owner is active
 * in the hierarchy. SetEnabled ends in RunEnable or RunDisable, the pair the owner's activation
 * walk also calls, and enabledCalled keeps OnEnable and OnDisable strictly alternating whichever
 * side asks. Started routines are kept by handle so they can be stopped together.
 */
#include "engine/scene/component.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace tw {

Component::~Component() {
  life->alive = false;
}

Transform& Component::GetTransform() const {
  return owner->GetTransform();
}

bool Component::IsActiveAndEnabled() const {
  return owner && enabled && !destroyed && owner->ActiveInHierarchy();
}

void Component::Update() {
  updatesNothing = true;
}

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  // Comes before the early return, so the world learns of the change even when no handler runs.
  if (owner) owner->world->SyncComponent(*this);
  if (!owner || !owner->ActiveInHierarchy() || destroyed) return;
  if (value) {
    RunEnable();
  } else {
    RunDisable();
  }
}

void Component::RunEnable() {
  if (enabledCalled) return;
  // Set before the handler, so a nested call from inside OnEnable returns at once.
  enabledCalled = true;
  OnEnable();
}

void Component::RunDisable() {
  if (!enabledCalled) return;
  enabledCalled = false;
  OnDisable();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!owner || destroyed || !owner->ActiveInHierarchy()) {
    Log::Warning("inactive object cannot start a routine: " + (owner ? owner->Name() : ""));
    return RoutineHandle();
  }
  // Forget finished ones so the list stays short.
  std::erase_if(routines, [](const RoutineHandle& h) { return h.IsDone(); });
  RoutineHandle handle = RoutineHandle::Prepare(std::move(routine));
  // Stored before Begin, so a StopAllRoutines made during the routine's first stretch reaches it
  // too.
  routines.push_back(handle);
  handle.Begin();
  return handle;
}

void Component::StopAllRoutines() {
  // Moved out first: a routine started while these stop lands in the emptied member and leaves the
  // loop undisturbed.
  auto current = std::move(routines);
  routines.clear();
  for (auto& h : current) h.Stop();
}

}  // namespace tw

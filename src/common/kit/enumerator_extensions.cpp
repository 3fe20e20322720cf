#include "common/kit/enumerator_extensions.h"

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw::EnumeratorExtensions {

namespace {

Routine WaitAllRoutine(PoolVector<Routine> enumerators, Ref<Component> owner) {
  PoolVector<RoutineHandle> handles;
  handles.reserve(enumerators.size());
  // The owner may be gone by the time this first runs: then nothing is started.
  if (Component* o = owner.Get()) {
    for (Routine& r : enumerators) handles.push_back(o->StartRoutine(std::move(r)));
  }
  for (RoutineHandle& h : handles) co_await h;
}

}  // namespace

Routine WaitAll(PoolVector<Routine> enumerators, Component& owner) {
  return WaitAllRoutine(std::move(enumerators), Ref<Component>(&owner));
}

}  // namespace tw::EnumeratorExtensions

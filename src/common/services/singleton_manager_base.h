#pragma once

#include "common/services/scene_search.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

// Base of the long-lived services (music, sound effects, save file). It neither removes
// copies nor keeps itself alive: managers sit on the persistent SingletonManagerObject.
template <class TManager>
class SingletonManagerBase : public Component {
 public:
  // The known instance, else the first active TManager of the loaded scenes (or null).
  // A removed instance counts as unknown, so the next call searches again.
  static TManager* I() {
    if (!instance) instance = FindInLoadedScenes<TManager>();
    return instance.Get();
  }

 protected:
  // Each manager's own set-up, run when the component is created.
  virtual void OnAwake() = 0;

  void Awake() override {
    if (!instance) instance = FindInLoadedScenes<TManager>();
    OnAwake();
  }

 private:
  static inline Ref<TManager> instance;
};

}  // namespace tw

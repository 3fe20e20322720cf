#pragma once

#include "common/services/scene_search.h"
#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

// A component of which one lives at a time and survives scene changes. A copy brought in
// by a newly loaded scene removes its own object.
template <class T>
class SingletonComponent : public Component {
 public:
  // The live instance, found in the loaded scenes if not known yet; null (and logged) if
  // no object carries a T.
  static T* I() {
    if (!instance) instance = FindInLoadedScenes<T>();
    if (!instance) {
      Log::Error(ReadableTypeName(typeid(T)) +
                 " をアタッチしているGameObjectがシーン内に存在しません");
    }
    return instance.Get();
  }

 protected:
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (instance.Get() == self) return;
    if (T* live = instance.Get(); live && !live->Object().IsDestroying()) {
      Object().Destroy();
      return;
    }
    instance = self;
    Object().DontDestroyOnLoad();
  }

 private:
  static inline Ref<T> instance;
};

}  // namespace tw

#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "common/kit/screens/pool_element.h"
#include "engine/core/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace tw {

// A list view that keeps the elements it made: showing a new list reuses the inactive ones
// in pool order and makes more only when they run out.
template <class T>
class PoolList : public Component {
 public:
  // The element template: builds one element under `parent` and returns it.
  using ElementTemplate = std::function<PoolElement<T>&(Transform& parent)>;

  // Elements are made under `elementParent` (null: this object). With `isDelay`, each newly
  // made element costs a frame, so a long first showing spreads over frames.
  explicit PoolList(ElementTemplate elementOrigin, Transform* elementParent = nullptr,
                    bool isDelay = false)
      : elementOrigin(std::move(elementOrigin)),
        elementParent(elementParent ? &elementParent->Object() : nullptr),
        isDelay(isDelay) {}

  // The pooled elements whose objects are active, in pool order.
  std::vector<PoolElement<T>*> ActiveElements() const {
    std::vector<PoolElement<T>*> out;
    for (const Ref<PoolElement<T>>& e : poolElements) {
      if (PoolElement<T>* element = e.Get(); element && element->Object().ActiveSelf())
        out.push_back(element);
    }
    return out;
  }
  // Every element made so far that still exists, in pool order.
  std::vector<PoolElement<T>*> PoolElements() const {
    std::vector<PoolElement<T>*> out;
    for (const Ref<PoolElement<T>>& e : poolElements) {
      if (PoolElement<T>* element = e.Get()) out.push_back(element);
    }
    return out;
  }

  void HideAll() {
    for (PoolElement<T>* element : PoolElements()) element->Object().SetActive(false);
  }

  // Shows one element per item, in order, then calls `onComplete`.
  virtual void Show(std::vector<T> dataList, std::function<void()> onComplete = {}) {
    StartRoutine(ShowCoroutine(std::move(dataList), std::move(onComplete)));
  }

 protected:
  Routine ShowCoroutine(std::vector<T> dataList, std::function<void()> onComplete) {
    HideAll();
    for (size_t i = 0; i < dataList.size(); ++i) {
      PoolElement<T>* element = FirstInactive();
      if (!element) {
        element = Make();
        if (!element) co_return;
        if (isDelay) co_await NextFrame{};
      }
      element->Init(dataList[i], static_cast<int>(i));
      element->Object().SetActive(true);
    }
    if (onComplete) onComplete();
  }

 private:
  PoolElement<T>* FirstInactive() const {
    for (PoolElement<T>* element : PoolElements()) {
      if (!element->Object().ActiveSelf()) return element;
    }
    return nullptr;
  }
  PoolElement<T>* Make() {
    if (!elementOrigin) {
      Log::Error("elementOriginがありません: " + Object().Name());
      return nullptr;
    }
    SceneObject* parentObject = elementParent.Get();
    PoolElement<T>& element =
        elementOrigin(parentObject ? parentObject->GetTransform() : GetTransform());
    // Made inactive: it shows once it has its item.
    element.Object().SetActive(false);
    poolElements.push_back(Ref<PoolElement<T>>(&element));
    return &element;
  }

  ElementTemplate elementOrigin;
  Ref<SceneObject> elementParent;
  bool isDelay;
  std::vector<Ref<PoolElement<T>>> poolElements;
};

}  // namespace tw

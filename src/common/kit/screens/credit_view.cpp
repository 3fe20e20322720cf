/*
 * Builds the credits list once, in Awake: each entry gets its own element from the template,
 * filled with its data before it is activated. Without a template it makes no elements.
 */
#include "common/kit/screens/credit_view.h"

#include "common/kit/screens/credit_view_element.h"
#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/scene/scene_object.h"

namespace tw {

CreditView::CreditView(std::vector<CreditData> creditDataList, ElementTemplate origin,
                       Transform* elementParent)
    : creditDataList(std::move(creditDataList)),
      origin(std::move(origin)),
      elementParent(elementParent ? &elementParent->Object() : nullptr) {}

void CreditView::Awake() {
  if (!Require(origin, "originがありません: ", Object().Name())) return;
  SceneObject* parentObject = elementParent.Get();
  // Falls back to this object when no parent was given or the given one no longer exists.
  Transform& parent = parentObject ? parentObject->GetTransform() : GetTransform();
  for (const CreditData& data : creditDataList) {
    CreditViewElement& element = origin(parent);
    element.Set(data);
    element.Object().SetActive(true);
    elements.push_back(&element);
  }
}

}  // namespace tw

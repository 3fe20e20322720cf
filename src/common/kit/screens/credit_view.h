#pragma once

#include <functional>
#include <vector>

#include "common/kit/screens/credit_data.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class CreditViewElement;
class Transform;

// The credits list: one element per entry, in order, made when the view is created.
class CreditView : public Component {
 public:
  using CreditData = tw::CreditData;
  // The element template: builds one element under `parent`.
  using ElementTemplate = std::function<CreditViewElement&(Transform& parent)>;

  // Elements are made under `elementParent` (null: this object).
  CreditView(std::vector<CreditData> creditDataList, ElementTemplate origin,
             Transform* elementParent = nullptr);

  const std::vector<CreditViewElement*>& Elements() const { return elements; }

 protected:
  void Awake() override;

 private:
  std::vector<CreditData> creditDataList;
  ElementTemplate origin;
  Ref<SceneObject> elementParent;
  std::vector<CreditViewElement*> elements;
};

}  // namespace tw

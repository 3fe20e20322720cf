#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class SceneObject;
class Transform;

// A row of dots, one per page, the current page's dot standing out. Put it on an object
// with a horizontal LayoutGroup. Dots are made once and reused when the count changes.
class PageScrollDotView : public Component {
 public:
  using DotTemplate = std::function<SceneObject&(Transform& parent)>;

  PageScrollDotView(DotTemplate activeDotOrigin, DotTemplate inactiveDotOrigin);

  void SetCount(int count);
  // Moves the active dot to the page's place in the row.
  void SetPageDot(int pageIdx);

  SceneObject* ActiveDot() const { return activeDot.Get(); }

 protected:
  void Awake() override;

 private:
  void Clear();
  void CreateActiveDot();
  void CreateInactiveDot();

  DotTemplate activeDotOrigin;
  DotTemplate inactiveDotOrigin;
  Ref<SceneObject> activeDot;
  std::vector<Ref<SceneObject>> inactiveDots;
};

}  // namespace tw

#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class RectTransform;
class StageSelectDebugCanvas;
class Transform;

// The button that opens the developer's unlocking panel, made at its first press.
class StageSelectDebugButton : public Component {
 public:
  using PanelTemplate = std::function<StageSelectDebugCanvas&(Transform& parent)>;

  // The panel is built under `panelParent`, over the screens.
  StageSelectDebugButton(PanelTemplate selectDebugCanvasPrefab, RectTransform* panelParent);

  // Null until the first press.
  StageSelectDebugCanvas* Panel() const { return selectDebugCanvasInstance.Get(); }
  bool IsPanelOpen() const;

 protected:
  void Awake() override;

 private:
  StageSelectDebugCanvas& SelectDebugCanvasInstance();

  PanelTemplate selectDebugCanvasPrefab;
  Ref<RectTransform> panelParent;
  Ref<StageSelectDebugCanvas> selectDebugCanvasInstance;
};

}  // namespace tw

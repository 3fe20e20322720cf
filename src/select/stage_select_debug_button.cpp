/*
 * Opens the panel on a click, building it through the supplied template the first time and
 * reactivating the same instance afterwards.
 */
#include "select/stage_select_debug_button.h"

#include "common/kit/button_extensions.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "select/stage_select_debug_canvas.h"

namespace tw {

StageSelectDebugButton::StageSelectDebugButton(PanelTemplate selectDebugCanvasPrefab,
                                               RectTransform* panelParent)
    : selectDebugCanvasPrefab(std::move(selectDebugCanvasPrefab)), panelParent(panelParent) {}

void StageSelectDebugButton::Awake() {
  ButtonExtensions::OnClick(GetComponent<Button>(),
                            [this] { SelectDebugCanvasInstance().Object().SetActive(true); });
}

bool StageSelectDebugButton::IsPanelOpen() const {
  // Asks through Panel(), not the creating accessor, so a query does not build the panel.
  const StageSelectDebugCanvas* panel = Panel();
  return panel && panel->Object().ActiveInHierarchy();
}

StageSelectDebugCanvas& StageSelectDebugButton::SelectDebugCanvasInstance() {
  // Closing the panel just deactivates it, so the reference still finds it here and no second one
  // is built.
  if (StageSelectDebugCanvas* panel = selectDebugCanvasInstance.Get()) return *panel;
  StageSelectDebugCanvas& panel = selectDebugCanvasPrefab(panelParent->GetTransform());
  selectDebugCanvasInstance = &panel;
  return panel;
}

}  // namespace tw

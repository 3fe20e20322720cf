#include "select/stage_group_scroll_value_handler.h"

namespace tw {

ObservableProperty<float>& StageGroupScrollValueHandler::CurrentScrollValue() {
  static ObservableProperty<float> value{0.0f};
  return value;
}

void StageGroupScrollValueHandler::UpdateCurrentScrollValue(float contentWidth,
                                                            float viewportWidth, float contentX,
                                                            int pageCount) {
  if (contentWidth <= 0.0f) return;
  // One page (content no wider than the viewport) has no position between pages.
  if (contentWidth <= viewportWidth) {
    CurrentScrollValue().Set(0.0f);
    return;
  }
  CurrentScrollValue().Set(-contentX / (contentWidth - viewportWidth) *
                           static_cast<float>(pageCount - 1));
}

}  // namespace tw

#pragma once

namespace tw {

// Marks the two screens of the stage-select canvas.
class IStageSelectView {
 public:
  virtual ~IStageSelectView() = default;
};

}  // namespace tw

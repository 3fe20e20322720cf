#pragma once

#include <functional>

#include "engine/scene/component.h"

namespace tw {

class Button;
class Text;
class UiImage;
struct StageDataGroup;

// One page of the group picker: the group's number, a gauge of its cleared stages and the
// count as "cleared / total"; pressing the page opens the group.
class StageGroupItemView : public Component {
 public:
  struct Parts {
    Text* groupIdText = nullptr;
    Button* button = nullptr;
    UiImage* gauge = nullptr;
    Text* clearedRateText = nullptr;
  };

  explicit StageGroupItemView(Parts parts) : parts(parts) {}

  void Initialize(const StageDataGroup& group, std::function<void()> onClick);
  Button* GetButton() const { return parts.button; }
  float GaugeValue() const;
  const Parts& GetParts() const { return parts; }

 protected:
  void Awake() override;

 private:
  Parts parts;
  std::function<void()> onClickAction;
};

}  // namespace tw

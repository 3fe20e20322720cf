#pragma once

#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace tw {

class CanvasGroup;

// On the in-game UI: invisible while a stage loads and builds and after it ends, faded in
// when play starts. Whether the invisible UI also ignores touches is its group's setting.
class UIFadeController : public Component {
 public:
  static constexpr double FADEIN_DURATION = 0.4;
  static constexpr double FADEOUT_DURATION = 0.2;
  static constexpr double END_FADEOUT_DURATION = 0.1;

  CanvasGroup* Group() const { return canvasGroup; }

 protected:
  void Awake() override;

 private:
  void FadeTo(float alpha, double duration);
  void SetAlphaImmediate(float alpha);

  CanvasGroup* canvasGroup = nullptr;
  TweenHandle tweener;
};

}  // namespace tw

#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class Camera;
class Canvas;
class RectTransform;
class StageGroupSelectView;

// Places the group picker for the window's shape: on a tall screen each group's card sits
// above the block unit; on a wide one the card moves to the left and the camera swings so
// the unit stands to its right, where the card does not cover it. The page dots stay under
// the card. A card too wide for the room between the page buttons shrinks until it keeps
// clear of them.
class SelectLayout : public Component {
 public:
  // Where the card's centre and the unit stand across a wide screen (fractions of its width).
  static constexpr float WIDE_CARD_X = 0.32f;
  static constexpr float WIDE_UNIT_X = 0.74f;
  // The page buttons: their size and their centres' distance from the screen's sides.
  static constexpr float PAGE_BUTTON_SIZE = 120.0f;
  static constexpr float PAGE_BUTTON_INSET = 90.0f;
  // The least gap between a card and a page button.
  static constexpr float CARD_GAP = 16.0f;

  // `cameraOffset`: from the point the camera looks at to the camera, in the rig's space.
  SelectLayout(Canvas* canvas, Camera* camera, StageGroupSelectView* groupView,
               RectTransform* pageDots, glm::vec3 cameraOffset, glm::vec3 tallLookAt,
               glm::vec3 wideLookAt);

  void Apply();
  bool IsWide() const { return wide; }

 protected:
  void Update() override;

 private:
  Ref<Canvas> canvas;
  Ref<Camera> camera;
  Ref<StageGroupSelectView> groupView;
  Ref<RectTransform> pageDots;
  glm::vec3 cameraOffset;
  glm::vec3 tallLookAt;
  glm::vec3 wideLookAt;
  glm::vec2 laidOutFor{-1.0f};
  int cardsLaidOut = -1;
  bool wide = false;
};

}  // namespace tw

#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class Canvas;
class RectTransform;

// Places the game screen's controls for the window's shape: on a tall screen the move
// panel sits at the bottom centre under the stage with undo and the hint beside it; on a wide
// one the panel moves to the lower right and undo and the hint to the lower left, so none
// covers the stage.
// The tutorial card is scaled down when the window is too short for it.
class HudLayout : public Component {
 public:
  struct Slot {
    glm::vec2 anchor;
    glm::vec2 position;
  };
  static constexpr Slot PANEL_TALL{{0.5f, 0.0f}, {0.0f, 360.0f}};
  static constexpr Slot PANEL_WIDE{{1.0f, 0.0f}, {-340.0f, 340.0f}};
  static constexpr Slot UNDO_TALL{{1.0f, 0.0f}, {-140.0f, 150.0f}};
  static constexpr Slot UNDO_WIDE{{0.0f, 0.0f}, {150.0f, 150.0f}};
  // The hint button: on a tall screen in the other bottom corner from undo, on a wide one
  // above undo.
  static constexpr Slot HINT_TALL{{0.0f, 0.0f}, {140.0f, 150.0f}};
  static constexpr Slot HINT_WIDE{{0.0f, 0.0f}, {150.0f, 350.0f}};
  // The hint's line about a lost position, under the header on every shape.
  static constexpr Slot HINT_MESSAGE{{0.5f, 1.0f}, {0.0f, -260.0f}};
  static constexpr glm::vec2 HINT_MESSAGE_SIZE{940.0f, 100.0f};
  // The game-over line, near the controls and clear of the stage: on a tall screen between
  // the stage and the move panel, on a wide one at the bottom between undo and the panel.
  static constexpr Slot MESSAGE_TALL{{0.5f, 0.0f}, {0.0f, 650.0f}};
  static constexpr Slot MESSAGE_WIDE{{0.5f, 0.0f}, {0.0f, 100.0f}};
  static constexpr glm::vec2 MESSAGE_SIZE_TALL{940.0f, 100.0f};
  static constexpr glm::vec2 MESSAGE_SIZE_WIDE{900.0f, 100.0f};
  // Room kept around the tutorial picture.
  static constexpr float CARD_MARGIN = 80.0f;

  HudLayout(Canvas* canvas, RectTransform* panel, RectTransform* undo, RectTransform* cardParent,
            glm::vec2 cardSize);

  void SetMessage(RectTransform* value);
  void SetHint(RectTransform* value);
  // Lays out for the canvas's current size (also done whenever it changes).
  void Apply();
  bool IsWide() const { return wide; }

 protected:
  void Start() override;
  void Update() override;

 private:
  static void Place(RectTransform* rect, const Slot& slot);

  Ref<Canvas> canvas;
  Ref<RectTransform> panel;
  Ref<RectTransform> undo;
  Ref<RectTransform> cardParent;
  Ref<RectTransform> message;
  Ref<RectTransform> hint;
  glm::vec2 cardSize;
  glm::vec2 laidOutFor{-1.0f};
  bool wide = false;
};

}  // namespace tw

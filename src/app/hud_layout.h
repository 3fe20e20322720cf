#pragma once

#include <numbers>

#include <glm/glm.hpp>

#include "app/ui_art.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/camera_mover.h"

namespace tw {

class Canvas;

// Places the game screen's controls for the window's shape: on a tall screen the move
// panel sits at the bottom centre under the stage with undo and the hint in the corners
// beside it; on a wide one the panel moves to the lower right and undo and the hint to the
// lower left, so none covers the stage. The top row (move count, stage number, settings)
// and the two message lines follow, and the tutorial card and the settings panel are
// scaled down when the window is too small for them. The stage is framed in the room the
// controls leave, as it is framed in that room on the reference 9:16 screen.
class HudLayout : public Component {
 public:
  static constexpr glm::vec2 MOVE_COUNT_SIZE{200.0f, 120.0f};
  static constexpr glm::vec2 HEADER_SIZE{460.0f, 104.0f};
  static constexpr float SETTING_SIZE = 150.0f;
  // From the panel's centre to each move button's centre.
  static constexpr float MOVE_BUTTON_RADIUS = 190.0f;
  // The panel turns with the camera to any angle, so its buttons may stand anywhere within
  // this distance of its centre (a button's far corner).
  static constexpr float MOVE_BUTTONS_REACH =
      MOVE_BUTTON_RADIUS + UiArt::MOVE_BUTTON_SIZE * std::numbers::sqrt2_v<float> * 0.5f;
  // The message plates: as wide as this where the screen allows, and tall enough for their
  // words on two lines where it does not.
  static constexpr float HINT_MESSAGE_WIDTH = 940.0f;
  static constexpr float GAME_OVER_MESSAGE_WIDTH = 900.0f;
  static constexpr float MESSAGE_HEIGHT = 100.0f;
  // Room kept around the tutorial picture and the settings panel; the panel's is less, so
  // it keeps its full size on a 9:22 phone.
  static constexpr float CARD_MARGIN = 80.0f;
  static constexpr float SETTINGS_MARGIN = 40.0f;

  // Where everything goes on a canvas of one size (canvas units, y up, origin lower left).
  struct Rects {
    bool wide = false;
    UiRect moveCount;
    UiRect header;
    UiRect settings;
    // The move panel's centre; its buttons turn about it.
    glm::vec2 panelCenter{0.0f};
    UiRect undo;
    UiRect hint;
    UiRect hintMessage;
    UiRect gameOverMessage;
    // How much the tutorial card and the settings panel are scaled down (at most 1).
    float cardScale = 1.0f;
    float settingsScale = 1.0f;
    // The room left for the stage (the hint's line, shown only when stuck, may lie over its
    // top), and the camera framing that draws the stage there.
    UiRect stage;
    CameraMover::Framing framing;
  };
  static Rects Compute(glm::vec2 canvasSize, glm::vec2 cardSize, glm::vec2 settingsSize);
  // The square each move button covers when the panel is upright, around its centre.
  static UiRect UprightMoveButton(glm::vec2 panelCenter, float angle);

  // The rects it places; any may be null. The card and settings parents are filled and
  // scaled so their content (of `cardSize`, `settingsSize`) fits the window.
  struct Parts {
    RectTransform* moveCount = nullptr;
    RectTransform* header = nullptr;
    RectTransform* settings = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* undo = nullptr;
    RectTransform* hint = nullptr;
    RectTransform* hintMessage = nullptr;
    RectTransform* gameOverMessage = nullptr;
    RectTransform* cardParent = nullptr;
    RectTransform* settingsParent = nullptr;
    CameraMover* camera = nullptr;
    glm::vec2 cardSize{0.0f};
    glm::vec2 settingsSize{0.0f};
  };

  HudLayout(Canvas* canvas, const Parts& parts);

  // Lays out for the canvas's current size (also done whenever it changes).
  void Apply();
  bool IsWide() const { return wide; }

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  // Without the controls (a hidden canvas) the stage is framed for the whole screen again.
  void OnDisable() override;

 private:
  static void Place(RectTransform* rect, const UiRect& where);
  static void Fit(RectTransform* parent, glm::vec2 canvasSize, float scale);

  Ref<Canvas> canvas;
  Ref<RectTransform> moveCount;
  Ref<RectTransform> header;
  Ref<RectTransform> settings;
  Ref<RectTransform> panel;
  Ref<RectTransform> undo;
  Ref<RectTransform> hint;
  Ref<RectTransform> hintMessage;
  Ref<RectTransform> gameOverMessage;
  Ref<RectTransform> cardParent;
  Ref<RectTransform> settingsParent;
  Ref<CameraMover> camera;
  glm::vec2 cardSize;
  glm::vec2 settingsSize;
  glm::vec2 laidOutFor{-1.0f};
  bool wide = false;
};

}  // namespace tw

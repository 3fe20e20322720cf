#include "app/hud_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "game/input/view_directions.h"

namespace tw {

namespace {

// From the top edge to the top row's centre line.
constexpr float TOP_ROW_Y = 110.0f;
constexpr float MOVE_COUNT_INSET = 20.0f;
// From the top right corner to the settings button's centre, along each edge.
constexpr float SETTING_INSET = 110.0f;
// From the bottom corners to the centres of undo and the hint.
constexpr glm::vec2 CORNER_TALL{140.0f, 150.0f};
constexpr glm::vec2 CORNER_WIDE{150.0f, 150.0f};
// On a wide screen the hint stands this far above undo.
constexpr float HINT_ABOVE_UNDO_WIDE = 200.0f;
// The panel's centre: on a tall screen at least this high, on a wide one this far in
// from the lower right corner.
constexpr float PANEL_Y_TALL = 360.0f;
constexpr glm::vec2 PANEL_INSET_WIDE{340.0f, 340.0f};
// Between neighbouring pieces, and between a message plate and the screen's edge.
constexpr float GAP = 12.0f;
constexpr float MESSAGE_EDGE = 20.0f;
constexpr float MESSAGE_ABOVE_PANEL = 2.0f;
// The game-over line's bottom on a wide screen.
constexpr float MESSAGE_BOTTOM_WIDE = 50.0f;

UiRect Centered(glm::vec2 center, glm::vec2 size) {
  return {center - size * 0.5f, size};
}

// A message plate as wide as `width` allows up to `maxWidth`, centred on `centerX`.
UiRect MessagePlate(float centerX, float bottom, float width, float maxWidth) {
  const float w = std::min(width, maxWidth);
  return {{centerX - w * 0.5f, bottom}, {w, HudLayout::MESSAGE_HEIGHT}};
}

// How much content of `content` is scaled down to fit a canvas of `size` with a margin.
float FitScale(glm::vec2 size, glm::vec2 content, float margin) {
  if (content.x <= 0.0f || content.y <= 0.0f) return 1.0f;
  const glm::vec2 room = size - glm::vec2(margin);
  return std::clamp(std::min(room.x / content.x, room.y / content.y), 0.1f, 1.0f);
}

}  // namespace

UiRect HudLayout::UprightMoveButton(glm::vec2 panelCenter, float angle) {
  const float a = glm::radians(angle);
  return Centered(panelCenter + MOVE_BUTTON_RADIUS * glm::vec2(std::cos(a), std::sin(a)),
                  glm::vec2(static_cast<float>(UiArt::MOVE_BUTTON_SIZE)));
}

namespace {

// Every piece but the scales and the framing.
HudLayout::Rects Arrange(glm::vec2 size) {
  using L = HudLayout;
  HudLayout::Rects r;
  r.wide = size.x > size.y;

  // The top row: the move count in the left corner, the settings in the right one and the
  // stage number centred, or as near the centre as the two leave room for.
  const float rowY = size.y - TOP_ROW_Y;
  r.moveCount =
      Centered({MOVE_COUNT_INSET + L::MOVE_COUNT_SIZE.x * 0.5f, rowY}, L::MOVE_COUNT_SIZE);
  r.settings = Centered({size.x - SETTING_INSET, rowY}, glm::vec2(L::SETTING_SIZE));
  const float headerMin = r.moveCount.Max().x + GAP + L::HEADER_SIZE.x * 0.5f;
  const float headerMax = r.settings.min.x - GAP - L::HEADER_SIZE.x * 0.5f;
  r.header = Centered({std::clamp(size.x * 0.5f, headerMin, std::max(headerMin, headerMax)), rowY},
                      L::HEADER_SIZE);
  const float rowBottom = std::min({r.moveCount.min.y, r.header.min.y, r.settings.min.y});

  const glm::vec2 round(static_cast<float>(UiArt::ROUND_BUTTON_SIZE));
  float messageLeft = MESSAGE_EDGE;
  float messageRight = size.x - MESSAGE_EDGE;
  float messageBottom = 0.0f;
  if (r.wide) {
    r.undo = Centered(CORNER_WIDE, round);
    r.hint = Centered(CORNER_WIDE + glm::vec2(0.0f, HINT_ABOVE_UNDO_WIDE), round);
    r.panelCenter = {size.x - PANEL_INSET_WIDE.x, PANEL_INSET_WIDE.y};
    // The game-over line at the bottom, between undo and the upright panel.
    messageLeft = r.undo.Max().x + GAP;
    messageRight = L::UprightMoveButton(r.panelCenter, MOVE_BUTTON_ANGLES[1]).min.x - GAP;
    messageBottom = MESSAGE_BOTTOM_WIDE;
  } else {
    r.hint = Centered(CORNER_TALL, round);
    r.undo = Centered({size.x - CORNER_TALL.x, CORNER_TALL.y}, round);
    // High enough that no button of the turning panel reaches undo's (or, mirrored, the
    // hint's) inner top corner, which on 9:16 it just clears; a narrow screen lifts it.
    const float dx = std::max(0.0f, r.undo.min.x - size.x * 0.5f);
    const float reach = L::MOVE_BUTTONS_REACH;
    const float lift = dx * dx < reach * reach ? std::sqrt(reach * reach - dx * dx) : 0.0f;
    r.panelCenter = {size.x * 0.5f, std::max(PANEL_Y_TALL, std::ceil(r.undo.Max().y + lift))};
    // The game-over line just above the upright panel, under the stage.
    messageBottom =
        L::UprightMoveButton(r.panelCenter, MOVE_BUTTON_ANGLES[0]).Max().y + MESSAGE_ABOVE_PANEL;
  }
  r.gameOverMessage = MessagePlate((messageLeft + messageRight) * 0.5f, messageBottom,
                                   messageRight - messageLeft, L::GAME_OVER_MESSAGE_WIDTH);
  // The hint's line about a lost position, under the top row on every shape.
  r.hintMessage =
      MessagePlate(size.x * 0.5f, 0.0f, size.x - 2.0f * MESSAGE_EDGE, L::HINT_MESSAGE_WIDTH);
  r.hintMessage.min.y = rowBottom - GAP - r.hintMessage.size.y;

  // The stage's room: between the game-over line and the top row, and on a wide screen
  // between undo and the hint and the turning panel.
  const float stageTop = rowBottom - GAP;
  const float stageBottom = r.gameOverMessage.Max().y + GAP;
  float stageLeft = 0.0f;
  float stageRight = size.x;
  if (r.wide) {
    stageLeft = std::max(r.undo.Max().x, r.hint.Max().x) + GAP;
    stageRight = r.panelCenter.x - L::MOVE_BUTTONS_REACH - GAP;
  }
  r.stage = {{stageLeft, stageBottom}, {stageRight - stageLeft, stageTop - stageBottom}};
  return r;
}

}  // namespace

HudLayout::Rects HudLayout::Compute(glm::vec2 size, glm::vec2 cardSize, glm::vec2 settingsSize) {
  Rects r = Arrange(size);
  r.cardScale = FitScale(size, cardSize, CARD_MARGIN);
  r.settingsScale = FitScale(size, settingsSize, SETTINGS_MARGIN);
  // What fills the stage's room on the reference screen fills this one's, scaled to fit
  // and centred; on the reference itself nothing changes.
  const glm::vec2 reference = Canvas::DEFAULT_REFERENCE_RESOLUTION;
  const UiRect home = Arrange(reference).stage;
  const float k =
      std::max(std::min(r.stage.size.x / home.size.x, r.stage.size.y / home.size.y), 0.05f);
  const glm::vec2 move = (r.stage.Center() - size * 0.5f) - k * (home.Center() - reference * 0.5f);
  r.framing.sizeFactor = (size.y / reference.y) / k;
  r.framing.shift = move / (size.y * 0.5f);
  return r;
}

HudLayout::HudLayout(Canvas* canvas, const Parts& parts)
    : canvas(canvas),
      moveCount(parts.moveCount),
      header(parts.header),
      settings(parts.settings),
      panel(parts.panel),
      undo(parts.undo),
      hint(parts.hint),
      hintMessage(parts.hintMessage),
      gameOverMessage(parts.gameOverMessage),
      cardParent(parts.cardParent),
      settingsParent(parts.settingsParent),
      camera(parts.camera),
      cardSize(parts.cardSize),
      settingsSize(parts.settingsSize) {}

void HudLayout::Start() {
  Apply();
}

void HudLayout::OnEnable() {
  Apply();
}

void HudLayout::OnDisable() {
  if (CameraMover* m = camera.Get()) m->ClearFraming();
}

void HudLayout::Update() {
  // Windows are resized and phones turned while playing.
  const Canvas* c = canvas.Get();
  if (c && c->Size() != laidOutFor) Apply();
}

void HudLayout::Place(RectTransform* rect, const UiRect& where) {
  if (!rect) return;
  rect->SetAnchor({0.0f, 0.0f});
  rect->pivot = {0.5f, 0.5f};
  rect->anchoredPosition = where.Center();
  rect->sizeDelta = where.size;
}

void HudLayout::Fit(RectTransform* parent, glm::vec2 canvasSize, float scale) {
  if (!parent) return;
  // The content fills its parent; a scaled parent of the inverse size still fills the screen.
  parent->SetAnchor({0.5f, 0.5f});
  parent->anchoredPosition = glm::vec2(0.0f);
  parent->sizeDelta = canvasSize / scale;
  parent->GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

void HudLayout::Apply() {
  const Canvas* c = canvas.Get();
  if (!c) return;
  const glm::vec2 size = c->Size();
  laidOutFor = size;
  const Rects r = Compute(size, cardSize, settingsSize);
  wide = r.wide;
  Place(moveCount.Get(), r.moveCount);
  Place(header.Get(), r.header);
  Place(settings.Get(), r.settings);
  if (RectTransform* p = panel.Get()) {
    // Placed by its centre only: its size is its picture's and its rotation the camera's.
    p->SetAnchor({0.0f, 0.0f});
    p->anchoredPosition = r.panelCenter;
  }
  Place(undo.Get(), r.undo);
  Place(hint.Get(), r.hint);
  Place(hintMessage.Get(), r.hintMessage);
  Place(gameOverMessage.Get(), r.gameOverMessage);
  Fit(cardParent.Get(), size, r.cardScale);
  Fit(settingsParent.Get(), size, r.settingsScale);
  if (CameraMover* m = camera.Get()) m->SetFraming(r.framing);
}

}  // namespace tw

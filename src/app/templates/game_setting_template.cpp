/*
 * Builds the settings panel from code: a full-screen backing, a content plate with four setting
 * rows, and a column of three buttons. Small helpers make a row and place a toggle or the language
 * button in it. Panel lays these out from top to bottom with a running y, collecting the pieces
 * the canvas controller needs in a parts struct. The two controllers go on the root last, once
 * everything they are given exists.
 */
#include "app/templates/game_setting_template.h"

#include "app/templates/kit_templates.h"
#include "app/ui_art.h"
#include "common/kit/widgets/button_filler.h"
#include "common/kit/widgets/button_sound.h"
#include "common/kit/widgets/toggle_controller.h"
#include "common/services/audio/bgm_manager.h"
#include "common/services/audio/se_manager.h"
#include "common/services/vibration/vibration_controller.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/flow/game_setting_canvas_controller.h"
#include "game/flow/game_setting_toggle_manager.h"
#include "game/flow/language_button_controller.h"

namespace tw {

namespace {

using namespace KitTemplates;

constexpr float ROW_WIDTH = 760.0f;
constexpr float ROW_HEIGHT = 130.0f;

// A row of the panel: its name on the left, `control` placed on the right.
Transform& Row(Transform& content, std::string_view textId, float y) {
  // Returns the row itself, so the caller can put a control beside the name. The name takes the
  // left half: 380 wide, centred at -190.
  RectTransform& row = Rect("Row", content, {ROW_WIDTH, ROW_HEIGHT});
  row.anchoredPosition = {0.0f, y};
  RectTransform& name = Rect("Name", row.GetTransform(), {ROW_WIDTH * 0.5f, ROW_HEIGHT});
  name.anchoredPosition = {-ROW_WIDTH * 0.25f, 0.0f};
  Text& label = Label(name.GetTransform(), textId, 50.0f, INK);
  label.alignment = TextAnchor::MiddleLeft;
  return row.GetTransform();
}

ToggleController& ToggleIn(Transform& row, std::string key) {
  ToggleController& toggle = Toggle(row, std::move(key));
  // 760 * 0.5 - 150 = 230 from the row's centre, the same spot as the language button, so the
  // controls line up in one column.
  toggle.GetComponent<RectTransform>()->anchoredPosition = {ROW_WIDTH * 0.5f - 150.0f, 0.0f};
  return toggle;
}

LanguageButtonController& LanguageButton(Transform& row) {
  UiArt::RegisterLanguageSprites();
  RectTransform& rect = Rect("LanguageButton", row, {300.0f, 110.0f});
  // At 300 wide and centred on 230, the button ends at 380, flush with the row's right edge.
  rect.anchoredPosition = {ROW_WIDTH * 0.5f - 150.0f, 0.0f};
  Plate(rect, TRACK, 55.0f, true);
  RectTransform& flagRect = Rect("Flag", rect.GetTransform(), {96.0f, 64.0f});
  // The flag spans -140 to -44 and the name beside it -44 to 136, so the two meet without
  // overlapping inside the 300 wide plate.
  flagRect.anchoredPosition = {-92.0f, 0.0f};
  auto& flag = flagRect.Object().AddComponent<UiImage>();
  // Lets taps on the flag reach the plate, which is the button's target.
  flag.raycastTarget = false;
  RectTransform& nameRect = Rect("Name", rect.GetTransform(), {180.0f, 110.0f});
  nameRect.anchoredPosition = {46.0f, 0.0f};
  Label(nameRect.GetTransform(), "game.setting.languageName", 40.0f, INK);
  auto& button = rect.Object().AddComponent<Button>();
  // Needs the image on the plate, so Plate has to run before this.
  button.SetTargetGraphic(rect.Object().GetComponent<UiImage>());
  rect.Object().AddComponent<ButtonSound>(SEClipName::BUTTON_POSITIVE, true);
  return rect.Object().AddComponent<LanguageButtonController>(
      std::vector<LocalizedImageData>{{LocalizeManager::Language::Ja, UiArt::LANGUAGE_JA_SPRITE},
                                      {LocalizeManager::Language::En, UiArt::LANGUAGE_EN_SPRITE}},
      &button, &flag);
}

}  // namespace

GameSettingCanvasController& GameSettingTemplate::Panel(Transform& parent) {
  GameSettingCanvasController::Parts parts;
  RectTransform& root = Rect("GameSettingCanvas", parent, glm::vec2(0.0f));
  root.Stretch();
  // Takes every tap that misses the panel, so nothing under it is pressed.
  parts.colorBack = &Plate(root, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true);

  RectTransform& contentRect = Rect("Content", root.GetTransform(), CONTENT_SIZE);
  Plate(contentRect, {1.0f, 1.0f, 1.0f, 1.0f}, 56.0f, true);
  // The group sits on the content and not on the root, so it does not cover the backing plate.
  parts.contentGroup = &contentRect.Object().AddComponent<CanvasGroup>();
  Transform& content = contentRect.GetTransform();

  RectTransform& heading = Rect("Heading", content, {700.0f, 120.0f});
  heading.anchoredPosition = {0.0f, CONTENT_SIZE.y * 0.5f - 110.0f};
  Label(heading.GetTransform(), "game.setting.title", 66.0f, INK);

  // Measured down from the top of the content, the rows sit at 280, 440, 600 and 760, and the
  // buttons at 980, 1150 and 1320.
  float y = CONTENT_SIZE.y * 0.5f - 280.0f;
  constexpr float STEP = 160.0f;
  ToggleController& bgm =
      ToggleIn(Row(content, "game.setting.bgm", y), BGMManager::PREF_KEY_IS_BGM);
  y -= STEP;
  ToggleController& se = ToggleIn(Row(content, "game.setting.se", y), SEManager::PREF_KEY_IS_SE);
  y -= STEP;
  ToggleController& vib = ToggleIn(Row(content, "game.setting.vibration", y),
                                   std::string(VibrationController::PREF_KEY_IS_VIBRATION));
  y -= STEP;
  LanguageButton(Row(content, "game.setting.language", y));
  // The extra 60 sets the buttons apart from the rows.
  y -= STEP + 60.0f;

  const glm::vec2 buttonSize{620.0f, 130.0f};
  // Each pair ties a field of parts to its text. The order here is the order on screen, from top
  // to bottom.
  for (auto [slot, textId] : {std::pair{&parts.retryButton, "game.setting.retry"},
                              std::pair{&parts.backToSelectButton, "game.setting.backToSelect"},
                              std::pair{&parts.closeButton, "game.setting.close"}}) {
    ButtonFiller& button = FillButton(content, textId, buttonSize);
    button.GetComponent<UiImage>()->SetColor({0.90f, 0.93f, 0.97f, 1.0f});
    button.GetComponent<RectTransform>()->anchoredPosition = {0.0f, y};
    *slot = &button;
    y -= buttonSize.y + 40.0f;
  }

  root.Object().AddComponent<GameSettingToggleManager>(&bgm, &se, &vib);
  // The parts must be complete by now: the loop above fills in the button pointers.
  return root.Object().AddComponent<GameSettingCanvasController>(parts);
}

}  // namespace tw

#include "app/game_hud_builder.h"

#include <cmath>
#include <string>

#include "app/combined_input_listener.h"
#include "app/hud_layout.h"
#include "app/templates/game_setting_template.h"
#include "app/ui_art.h"
#include "app/ui_parts.h"
#include "app/ui_texts.h"
#include "common/kit/button_extensions.h"
#include "common/kit/pad_glyph_hint.h"
#include "common/services/audio/se_manager.h"
#include "engine/scene/euler.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/flow/camera_mover.h"
#include "game/flow/game_over_message_view.h"
#include "game/flow/game_over_sound_controller.h"
#include "game/flow/game_setting_canvas_controller.h"
#include "game/flow/game_ui_controller.h"
#include "game/flow/hint_controller.h"
#include "game/flow/hint_message_view.h"
#include "game/flow/move_count_view.h"
#include "game/flow/stage_no_view.h"
#include "game/flow/tutorial_art.h"
#include "game/flow/tutorial_controller.h"
#include "game/flow/tutorial_manager.h"
#include "game/flow/ui_fade_controller.h"
#include "game/input/camera_rotator.h"
#include "game/input/mobile_input_listener.h"
#include "game/input/move_button.h"
#include "game/input/move_button_rotator.h"
#include "game/input/pad_input_listener.h"
#include "game/input/pc_input_listener.h"
#include "game/input/undo_button.h"
#include "game/input/view_directions.h"
#include "game/state/game_state_handler.h"

namespace tw {

namespace {

constexpr glm::vec4 INK{0.23f, 0.30f, 0.41f, 1.0f};
constexpr glm::vec4 HEADER_PLATE{1.0f, 1.0f, 1.0f, 0.62f};
// Game controller glyphs: the usual colours of the B and Y buttons.
constexpr float PAD_GLYPH_SIZE = 60.0f;
constexpr glm::vec4 PAD_B_COLOR{0.85f, 0.27f, 0.24f, 1.0f};
constexpr glm::vec4 PAD_START_COLOR{0.42f, 0.46f, 0.52f, 1.0f};
constexpr glm::vec4 PAD_X_COLOR{0.22f, 0.47f, 0.85f, 1.0f};
constexpr glm::vec4 HINT_PLATE{1.0f, 1.0f, 1.0f, 0.85f};

using ui_parts::MakeRect;

// A button showing a sprite. The pictures show their own pressed state, so the press tint
// is left out; a disabled button is drawn faded.
Button& MakeSpriteButton(const std::string& name, Transform& parent, glm::vec2 size,
                         std::shared_ptr<Sprite> sprite) {
  RectTransform& rect = MakeRect(name, parent, size);
  auto& image = rect.Object().AddComponent<UiImage>();
  image.SetSprite(std::move(sprite));
  auto& button = rect.Object().AddComponent<Button>();
  button.pressedColor = button.normalColor;
  button.disabledColor = {1.0f, 1.0f, 1.0f, 0.45f};
  return button;
}

// A game controller button's glyph on the corner of `button`: a coloured disc with the
// button's letter, shown only while a pad is in use.
void AddPadGlyph(Component& button, const char* letter, glm::vec4 color) {
  RectTransform& disc = MakeRect("PadGlyph", button.GetTransform(), glm::vec2(PAD_GLYPH_SIZE));
  disc.SetAnchor({1.0f, 0.0f});
  disc.anchoredPosition = {-PAD_GLYPH_SIZE * 0.25f, PAD_GLYPH_SIZE * 0.25f};
  auto& image = disc.Object().AddComponent<UiImage>();
  image.SetColor(color);
  image.cornerRadius = PAD_GLYPH_SIZE * 0.5f;
  image.raycastTarget = false;
  RectTransform& label = MakeRect("Letter", disc.GetTransform(), glm::vec2(0.0f));
  label.Stretch();
  auto& text = label.Object().AddComponent<Text>(std::string("<b>") + letter + "</b>");
  text.fontSize = PAD_GLYPH_SIZE * 0.7f;
  text.alignment = TextAnchor::MiddleCenter;
  text.wrap = false;
  text.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  text.raycastTarget = false;
  button.Object().AddComponent<PadGlyphHint>(&disc.Object());
}

MoveButton& MakeMoveButton(const std::string& name, Transform& panel, float angle) {
  // The pressable square stays square to the panel, so neighbours never share a corner;
  // only the face inside it turns, to point its arrow away from the panel's centre.
  RectTransform& rect = MakeRect(name, panel, glm::vec2(UiArt::MOVE_BUTTON_SIZE));
  const float a = glm::radians(angle);
  rect.anchoredPosition = HudLayout::MOVE_BUTTON_RADIUS * glm::vec2(std::cos(a), std::sin(a));
  rect.Object().AddComponent<UiImage>().SetColor({1.0f, 1.0f, 1.0f, 0.0f});
  RectTransform& faceRect = MakeRect("Face", rect.GetTransform(), glm::vec2(0.0f));
  faceRect.Stretch();
  faceRect.GetTransform().SetLocalRotation(EulerToQuat({0.0f, 0.0f, angle - 90.0f}));
  auto& face = faceRect.Object().AddComponent<UiImage>();
  face.raycastTarget = false;
  auto& button = rect.Object().AddComponent<Button>();
  button.pressedColor = button.normalColor;
  button.disabledColor = {1.0f, 1.0f, 1.0f, 0.45f};
  button.SetTargetGraphic(&face);
  return rect.Object().AddComponent<MoveButton>(&button,
                                                UiArt::ButtonSprite(UiArt::Face::Move, false),
                                                UiArt::ButtonSprite(UiArt::Face::Move, true));
}

// A line of text on a soft plate that fades as one (its CanvasGroup).
Text& MakeMessageLine(RectTransform& rect) {
  rect.Object().AddComponent<CanvasGroup>();
  auto& plate = rect.Object().AddComponent<UiImage>();
  plate.SetColor(HEADER_PLATE);
  plate.cornerRadius = 48.0f;
  plate.raycastTarget = false;
  RectTransform& label = MakeRect("Text", rect.GetTransform(), glm::vec2(0.0f));
  label.Stretch({24.0f, 8.0f}, {24.0f, 8.0f});
  auto& text = label.Object().AddComponent<Text>();
  text.fontSize = 40.0f;
  text.alignment = TextAnchor::MiddleCenter;
  text.SetColor(INK);
  text.raycastTarget = false;
  return text;
}

// What to do after losing the stage, on a soft plate above the controls.
RectTransform& MakeGameOverMessage(Transform& parent) {
  RectTransform& rect = MakeRect("GameOverMessage", parent, glm::vec2(0.0f));
  UiTexts::Localize(MakeMessageLine(rect), "game.gameOverMessage");
  rect.Object().AddComponent<GameOverMessageView>();
  return rect;
}

// The moves of the attempt over the par, two short lines on a plate like the stage number's.
RectTransform& MakeMoveCount(Transform& parent, GameHud& hud) {
  RectTransform& rect = MakeRect("MoveCount", parent, glm::vec2(0.0f));
  auto& plate = rect.Object().AddComponent<UiImage>();
  plate.SetColor(HEADER_PLATE);
  plate.cornerRadius = 40.0f;
  plate.raycastTarget = false;
  RectTransform& label = MakeRect("Text", rect.GetTransform(), glm::vec2(0.0f));
  label.Stretch();
  auto& text = label.Object().AddComponent<Text>();
  text.fontSize = 40.0f;
  text.lineSpacing = 1.2f;
  text.alignment = TextAnchor::MiddleCenter;
  text.wrap = false;
  text.SetColor(INK);
  text.raycastTarget = false;
  hud.moveCount = &label.Object().AddComponent<MoveCountView>(UiTexts::Get("game.moveCount"),
                                                              UiTexts::Get("game.moveCountNoPar"));
  return rect;
}

// The hint button: a round plate with a question mark, the size of undo.
Button& MakeHintButton(Transform& parent) {
  RectTransform& rect =
      MakeRect("HintButton", parent, glm::vec2(static_cast<float>(UiArt::ROUND_BUTTON_SIZE)));
  auto& plate = rect.Object().AddComponent<UiImage>();
  plate.SetColor(HINT_PLATE);
  plate.cornerRadius = UiArt::ROUND_BUTTON_SIZE * 0.5f;
  auto& button = rect.Object().AddComponent<Button>();
  button.disabledColor = {1.0f, 1.0f, 1.0f, 0.45f};
  RectTransform& label = MakeRect("Mark", rect.GetTransform(), glm::vec2(0.0f));
  label.Stretch();
  auto& text = label.Object().AddComponent<Text>("<b>?</b>");
  text.fontSize = 104.0f;
  text.alignment = TextAnchor::MiddleCenter;
  text.wrap = false;
  text.SetColor(INK);
  text.raycastTarget = false;
  return button;
}

// The line that says there is no way to the goal from here, under the header.
HintMessageView& MakeHintMessage(Transform& parent) {
  RectTransform& rect = MakeRect("HintMessage", parent, glm::vec2(0.0f));
  MakeMessageLine(rect).Object().AddComponent<TextLocalizer>();
  return rect.Object().AddComponent<HintMessageView>(HintMessageView::Templates{
      .one = UiTexts::Get("game.hint.stuckOne"),
      .many = UiTexts::Get("game.hint.stuck"),
      .retry = UiTexts::Get("game.hint.stuckRetry"),
  });
}

}  // namespace

GameHud BuildGameHud(Transform& cameraRig, SceneObject& inputObject) {
  GameHud hud;
  hud.eventSystem = &SceneObject::Create("EventSystem").AddComponent<EventSystem>();
  // The arrow keys are the player's moves here; Tab still reaches the buttons.
  hud.eventSystem->Focus().arrowKeysNavigate = false;
  // The view turns from the first pixel a finger moves, so it stays under the finger: a
  // drag across half the screen turns it by exactly half of the full-width turn. Nothing
  // else on this screen takes drags, so no tap is lost to the smaller threshold.
  hud.eventSystem->dragThreshold = 0.0f;

  SceneObject& canvasObject = SceneObject::Create("GameCanvas");
  hud.canvas = &canvasObject.AddComponent<Canvas>();
  Transform& root = canvasObject.GetTransform();

  // Under everything else: the area that turns the camera.
  RectTransform& dragArea = MakeRect("CameraDragArea", root, glm::vec2(0.0f));
  dragArea.Stretch();
  dragArea.Object().AddComponent<UiImage>().SetColor({0.0f, 0.0f, 0.0f, 0.0f});

  // The in-game UI, faded with the game states.
  RectTransform& ui = MakeRect("GameUI", root, glm::vec2(0.0f));
  ui.Stretch();
  hud.group = &ui.Object().AddComponent<CanvasGroup>();
  hud.fade = &ui.Object().AddComponent<UIFadeController>();
  Transform& uiRoot = ui.GetTransform();

  // HudLayout places and sizes what follows for the screen's shape.
  RectTransform& header = MakeRect("Header", uiRoot, HudLayout::HEADER_SIZE);
  auto& plate = header.Object().AddComponent<UiImage>();
  plate.SetColor(HEADER_PLATE);
  plate.cornerRadius = HudLayout::HEADER_SIZE.y * 0.5f;
  plate.raycastTarget = false;
  RectTransform& stageNo = MakeRect("StageNo", header.GetTransform(), glm::vec2(0.0f));
  stageNo.Stretch();
  auto& text = stageNo.Object().AddComponent<Text>();
  text.fontSize = 58.0f;
  text.alignment = TextAnchor::MiddleCenter;
  text.wrap = false;
  text.SetColor(INK);
  text.raycastTarget = false;
  hud.stageNo = &stageNo.Object().AddComponent<StageNoView>(UiTexts::Get("game.stageNo"));
  RectTransform& moveCount = MakeMoveCount(uiRoot, hud);

  // Settings: retry (R stays too), back to stage select, music, effects, vibration, language.
  // The panel opens in a parent of its own over everything, scaled to fit a short window.
  Button& settings = MakeSpriteButton("SettingButton", uiRoot, glm::vec2(HudLayout::SETTING_SIZE),
                                      UiArt::ButtonSprite(UiArt::Face::Settings, false));
  RectTransform& settingsParent = MakeRect("GameSettingParent", root, glm::vec2(0.0f));
  hud.settings = &ui.Object().AddComponent<GameUIController>(
      &settings,
      [](Transform& parent) -> GameSettingCanvasController& {
        return GameSettingTemplate::Panel(parent);
      },
      &settingsParent.GetTransform());
  AddPadGlyph(settings, "≡", PAD_START_COLOR);

  RectTransform& panel = MakeRect("MovePanel", uiRoot, glm::vec2(UiArt::PANEL_SIZE));
  auto& panelImage = panel.Object().AddComponent<UiImage>();
  panelImage.SetSprite(UiArt::PanelSprite());
  panelImage.raycastTarget = false;
  hud.movePanel = &panel.Object().AddComponent<MoveButtonRotator>();
  static const char* const NAMES[] = {"MoveButtonXPlus", "MoveButtonXMinus", "MoveButtonZPlus",
                                      "MoveButtonZMinus"};
  for (size_t i = 0; i < hud.moveButtons.size(); ++i) {
    hud.moveButtons[i] = &MakeMoveButton(NAMES[i], panel.GetTransform(), MOVE_BUTTON_ANGLES[i]);
  }

  Button& undo = MakeSpriteButton("UndoButton", uiRoot, glm::vec2(UiArt::ROUND_BUTTON_SIZE),
                                  UiArt::ButtonSprite(UiArt::Face::Undo, false));
  hud.undo = &undo.Object().AddComponent<UndoButton>(&undo);
  AddPadGlyph(undo, "B", PAD_B_COLOR);

  RectTransform& message = MakeGameOverMessage(uiRoot);

  hud.hintButton = &MakeHintButton(uiRoot);
  AddPadGlyph(*hud.hintButton, "X", PAD_X_COLOR);
  hud.hintMessage = &MakeHintMessage(uiRoot);
  hud.hint = &ui.Object().AddComponent<HintController>(hud.moveButtons, hud.hintMessage);
  ButtonExtensions::OnClick(hud.hintButton, [hint = Ref<HintController>(hud.hint)] {
    if (hint) hint->Request();
  });

  hud.cameraRotator = &dragArea.Object().AddComponent<CameraRotator>(&cameraRig, hud.movePanel);

  // Over everything: the tutorial cards, shown while the UI above is still faded out.
  RectTransform& cards = MakeRect("TutorialParent", root, glm::vec2(0.0f));
  hud.tutorials = &cards.Object().AddComponent<TutorialManager>(
      TutorialArt::DefaultTutorials([](std::string_view id) { return UiTexts::Get(id); }),
      [](Transform& parent) -> TutorialController& { return TutorialController::Create(parent); });

  // The settings panel's parent stays the last child of the canvas, so the panel is drawn
  // over the cards and takes pointers first.
  settingsParent.GetTransform().SetAsLastSibling();
  hud.layout = &canvasObject.AddComponent<HudLayout>(
      hud.canvas,
      HudLayout::Parts{
          .moveCount = &moveCount,
          .header = &header,
          .settings = settings.GetComponent<RectTransform>(),
          .panel = &panel,
          .undo = undo.GetComponent<RectTransform>(),
          .hint = hud.hintButton->GetComponent<RectTransform>(),
          .hintMessage = hud.hintMessage->GetComponent<RectTransform>(),
          .gameOverMessage = &message,
          .cardParent = &cards,
          .settingsParent = &settingsParent,
          .camera = cameraRig.Object().GetComponent<CameraMover>(),
          .cardSize = {TutorialController::IMAGE_WIDTH, TutorialController::IMAGE_HEIGHT},
          .settingsSize = GameSettingTemplate::CONTENT_SIZE,
      });
  hud.layout->Apply();

  SceneObject::Create("GameOverSoundController").AddComponent<GameOverSoundController>();

  // The buttons, the keyboard and game controllers all play; their listeners sit on
  // objects of their own, and the InputController's object carries only the one that asks
  // them all.
  SceneObject& touch = SceneObject::Create("TouchInput", &inputObject.GetTransform());
  hud.touchInput = &touch.AddComponent<MobileInputListener>();
  hud.touchInput->gameInputXPlusButton = &hud.moveButtons[0]->Object();
  hud.touchInput->gameInputXMinusButton = &hud.moveButtons[1]->Object();
  hud.touchInput->gameInputZPlusButton = &hud.moveButtons[2]->Object();
  hud.touchInput->gameInputZMinusButton = &hud.moveButtons[3]->Object();
  hud.touchInput->gameInputUndoButton = &undo;
  SceneObject& keys = SceneObject::Create("KeyboardInput", &inputObject.GetTransform());
  auto& keyboard = keys.AddComponent<PCInputListener>(hud.movePanel);
  SceneObject& pads = SceneObject::Create("PadInput", &inputObject.GetTransform());
  auto& pad = pads.AddComponent<PadInputListener>(hud.movePanel);
  hud.input = &CombinedInputListener::Add(inputObject, hud.touchInput, &keyboard, &pad);
  return hud;
}

}  // namespace tw

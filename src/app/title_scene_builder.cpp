/*
 * Builds the title screen in code, object by object. The camera, background and blocks come first,
 * then a canvas whose children are made back to front, so that later ones lie over earlier ones.
 * On the way the function gathers pointers to what it made in a Parts value, and TitleUIController
 * is added only when that is complete, because Parts is moved into it. The block material is
 * shared between the meshes and the controller, so one change to it reaches every block.
 */
#include "app/title_scene_builder.h"

#include <memory>

#include "app/game_content.h"
#include "app/game_scene_builder.h"
#include "app/templates/kit_templates.h"
#include "app/templates/title_templates.h"
#include "app/ui_art.h"
#include "app/ui_texts.h"
#include "common/kit/bg_gradation_controller.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/euler.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "title/title_background_color_controller.h"
#include "title/title_gyro_controller.h"
#include "title/title_link_settings.h"
#include "title/title_menu_canvas_controller.h"
#include "title/title_scene.h"
#include "title/title_ui_controller.h"

namespace tw {

namespace {

using namespace KitTemplates;

Camera& MakeTitleCamera() {
  SceneObject& o = SceneObject::Create("Main Camera");
  Camera& camera = o.AddComponent<Camera>();
  camera.orthographicSize = 9.0f;
  camera.backgroundTop = {0.96f, 0.76f, 0.79f, 1.0f};
  camera.backgroundBottom = {0.85f, 0.81f, 0.95f, 1.0f};
  Transform& t = o.GetTransform();
  t.SetLocalRotation(EulerToQuat({30.0f, 45.0f, 0.0f}));
  // The position is derived from the rotation just set, so the two calls must stay in this order.
  // Turning (0, 0, -40) keeps its length: the camera stays 40 units from the origin whatever the
  // angles are.
  t.SetLocalPosition(t.LocalRotation() * glm::vec3(0.0f, 0.0f, -40.0f));
  return camera;
}

// Pale blocks scattered round the view, sharing the one material the title fades.
std::shared_ptr<Material> MakeDriftingBlocks() {
  // Alpha starts at 0, the clear end of the fade.
  auto material = std::make_shared<Material>(glm::vec4(1.0f, 0.97f, 0.98f, 0.0f));
  material->SetFloat(Material::FLOAT_RIM, 0.35f);
  struct Block {
    glm::vec3 position;
    float size;
    glm::vec3 euler;
  };
  static constexpr Block BLOCKS[] = {
      {{-5.0f, 4.0f, 3.0f}, 1.4f, {20.0f, 30.0f, 10.0f}},
      {{4.5f, 6.5f, -3.5f}, 0.9f, {45.0f, 10.0f, 30.0f}},
      {{6.0f, -3.0f, -1.0f}, 1.2f, {10.0f, 60.0f, 5.0f}},
      {{-6.5f, -5.5f, 1.5f}, 0.8f, {35.0f, 20.0f, 50.0f}},
      {{0.5f, -8.0f, 4.0f}, 1.0f, {5.0f, 40.0f, 25.0f}},
      {{-2.0f, 9.0f, -5.0f}, 0.7f, {60.0f, 15.0f, 0.0f}},
  };
  SceneObject& parent = SceneObject::Create("TitleEffect");
  for (const Block& b : BLOCKS) {
    SceneObject& o = SceneObject::Create("Block", &parent.GetTransform());
    o.GetTransform().SetLocalPosition(b.position);
    o.GetTransform().SetLocalScale(glm::vec3(b.size));
    o.GetTransform().SetLocalRotation(EulerToQuat(b.euler));
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetMesh(Mesh::Cube());
    // Shared, not copied per block: the fade reaches the blocks only through this one material.
    r.SetSharedMaterial(material);
  }
  return material;
}

Text& TextIn(RectTransform& rect, float fontSize, glm::vec4 color) {
  auto& text = rect.Object().AddComponent<Text>();
  text.fontSize = fontSize;
  text.alignment = TextAnchor::MiddleCenter;
  text.SetColor(color);
  // These texts lie over the full-screen play button, so they must let taps through to it.
  text.raycastTarget = false;
  return text;
}

}  // namespace

void BuildTitleScene(Scene&) {
  EnsureSingletonManagerObject();
  const std::shared_ptr<const GameContent>& content = GameContent::Current();

  Camera& camera = MakeTitleCamera();
  auto& gradation = camera.Object().AddComponent<BgGradationController>(&camera);
  // Content may be null here; the controller then gets null colours and the rest of the scene is
  // still built.
  SceneObject::Create("TitleBackgroundColorController")
      .AddComponent<TitleBackgroundColorController>(content ? content->colors : nullptr,
                                                    &gradation);
  SceneObject::Create("TitleGyroController")
      .AddComponent<TitleGyroController>(&camera.GetTransform());
  std::shared_ptr<Material> effect = MakeDriftingBlocks();

  auto& eventSystem = SceneObject::Create("EventSystem").AddComponent<EventSystem>();
  SceneObject& canvasObject = SceneObject::Create("TitleCanvas");
  canvasObject.AddComponent<Canvas>();
  Transform& root = canvasObject.GetTransform();

  TitleUIController::Parts parts;
  RectTransform& ui = Rect("TitleUI", root, glm::vec2(0.0f));
  ui.Stretch();
  parts.canvasGroup = &ui.Object().AddComponent<CanvasGroup>();

  // A tap anywhere on the title starts; the menu button lies over it.
  RectTransform& play = Rect("PlayButton", ui.GetTransform(), glm::vec2(0.0f));
  play.Stretch();
  Plate(play, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true);
  parts.playButton = &play.Object().AddComponent<Button>();
  // A press must not tint a plate that covers the whole screen.
  parts.playButton->tintTransition = false;

  RectTransform& logo = Rect("Logo", ui.GetTransform(), {900.0f, 720.0f});
  logo.SetAnchor({0.5f, 0.62f});
  // The logo has a canvas group of its own, so emblem and wordmark can change together, apart from
  // the rest of the title.
  parts.logo = &logo.Object().AddComponent<CanvasGroup>();
  RectTransform& emblem = Rect("Emblem", logo.GetTransform(), glm::vec2(UiArt::LOGO_SIZE));
  emblem.anchoredPosition = {0.0f, 140.0f};
  auto& emblemImage = emblem.Object().AddComponent<UiImage>();
  emblemImage.SetSprite(UiArt::LogoSprite());
  emblemImage.raycastTarget = false;
  RectTransform& wordmark = Rect("Wordmark", logo.GetTransform(), {900.0f, 220.0f});
  // With centred pivots the emblem spans -70 to 350 (140 ± 210) and the wordmark -330 to -110
  // (-220 ± 110). That leaves a gap of 40 and keeps both inside the 720-high logo rect.
  wordmark.anchoredPosition = {0.0f, -220.0f};
  Text& name = TextIn(wordmark, 136.0f, INK);
  name.wrap = false;
  name.SetText("<b>Tumbleweld</b>");

  RectTransform& tap = Rect("TapToStart", ui.GetTransform(), {900.0f, 120.0f});
  tap.SetAnchor({0.5f, 0.22f});
  parts.tapToStart = &TextIn(tap, 64.0f, INK);
  UiTexts::Localize(*parts.tapToStart, "title.tapToStart");

  RectTransform& menu = Rect("MenuButton", ui.GetTransform(), glm::vec2(UiArt::ROUND_BUTTON_SIZE));
  menu.SetAnchor({1.0f, 1.0f});
  // Measured from the top right corner: with a centred pivot the 170-wide button reaches 85 from
  // its centre, which leaves 35 units to each edge.
  menu.anchoredPosition = {-120.0f, -120.0f};
  parts.menuButtonImage = &menu.Object().AddComponent<UiImage>();
  parts.menuButtonImage->SetSprite(UiArt::ButtonSprite(UiArt::Face::Menu, false));
  parts.menuButton = &menu.Object().AddComponent<Button>();
  // Equal colours keep the picture's tint the same while it is pressed.
  parts.menuButton->pressedColor = parts.menuButton->normalColor;

  const TitleLinkSettings links = TitleLinkSettings::Load(GameContent::Directory());
  // The links are captured by copy, because the controller keeps this function after the local
  // variable is gone.
  parts.titleMenuCanvasPrefab = [links](Transform& parent) -> TitleMenuCanvasController& {
    return TitleTemplates::Menu(parent, links);
  };
  // The menu's parent is the canvas root, not TitleUI, so the canvas group on TitleUI does not
  // cover the menu.
  parts.menuParent = &root;
  parts.effectMaterial = effect;
  parts.eventSystem = &eventSystem;
  ui.Object().AddComponent<TitleUIController>(std::move(parts));

  SceneObject::Create("TitleScene").AddComponent<TitleScene>();
}

}  // namespace tw

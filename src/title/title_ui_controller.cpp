/*
 * Brings the title screen in, waits for a start and hands over to stage select. Awake hides the
 * parts and sets a timer for Show, whose fade ends by setting `canPlay`; Play clears it again,
 * pre-loads the next scene and lets the change go ahead after the fade-out. Clicks, keys and the
 * pad share Play, so a start from any of them passes the same gate. While a modal layer is open,
 * keys and pad act on that layer instead.
 */
#include "title/title_ui_controller.h"

#include "common/kit/button_extensions.h"
#include "common/kit/graphic_extensions.h"
#include "common/kit/modal_layer.h"
#include "common/kit/pad_actions.h"
#include "common/kit/view_events.h"
#include "common/services/scene_base.h"
#include "common/services/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/reactive/reactive_scheduler.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_tweens.h"
#include "game/stage_data/select_scene_argument.h"
#include "title/title_menu_canvas_controller.h"

namespace tw {

// The member `parts` is declared before `eventSystem` and so is filled first. It has to be read
// through `this->`, because the parameter of the same name has been moved from by then.
TitleUIController::TitleUIController(Parts parts)
    : parts(std::move(parts)), eventSystem(this->parts.eventSystem) {}

void TitleUIController::Awake() {
  canPlay = false;
  Ref<TitleUIController> self(this);
  ButtonExtensions::OnClick(parts.playButton, [self] {
    if (TitleUIController* c = self.Get()) c->Play();
  });
  ButtonExtensions::OnClick(parts.menuButton, [self] {
    if (TitleUIController* c = self.Get()) c->OpenMenu();
  });
  // A pad: A starts, Start opens the menu, B goes back in it.
  PadActions::ConfirmObservable()
      .Subscribe([self] {
        // The pad's confirm must not start the game behind an open menu or while a button holds
        // the focus.
        TitleUIController* c = self.Get();
        if (c && !ModalLayer::AnyOpen() && !c->FocusElsewhere()) c->Play();
      })
      .AddTo(*this);
  PadActions::OpenSettingsObservable()
      .Subscribe([self] {
        if (TitleUIController* c = self.Get(); c && !ModalLayer::AnyOpen()) c->OpenMenu();
      })
      .AddTo(*this);
  PadActions::BackObservable().Subscribe([] { ModalLayer::CancelTop(); }).AddTo(*this);
  // Hides the parts at once, 0.6 s before Show runs, so they are not seen before their fade.
  Initialize();
  Engine::I().GetReactive().Timer(SHOW_DELAY, [this] { Show(); }).AddTo(*this);
}

void TitleUIController::Update() {
  const Input& input = Engine::I().GetInput();
  // An open menu takes the keys.
  if (ModalLayer::AnyOpen()) {
    if (input.GetKeyDown(Key::Escape)) ModalLayer::CancelTop();
    // Leaving here keeps the press that closed a layer from also starting the game or opening the
    // menu.
    return;
  }
  if (!FocusElsewhere() && (input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::Space))) {
    Play();
  } else if (input.GetKeyDown(Key::M)) {
    // M needs no focus check, so it works with a button focused too.
    OpenMenu();
  }
}

bool TitleUIController::FocusElsewhere() const {
  // Once the keyboard focus is on a button, Enter presses that one.
  const EventSystem* events = eventSystem.Get();
  // With no event system nothing counts as focused, and Return and Space start the game.
  return events && events->Focus().Focused();
}

float TitleUIController::EffectAlpha() const {
  return parts.effectMaterial ? parts.effectMaterial->Color().a : 0.0f;
}

void TitleUIController::SetEffectAlpha(float alpha) {
  if (!parts.effectMaterial) return;
  // The whole colour is read and written back, so only its alpha changes.
  glm::vec4 c = parts.effectMaterial->Color();
  c.a = alpha;
  parts.effectMaterial->SetColor(c);
}

// Animates the material's alpha through a getter and a setter. Without a material the tween still
// runs but changes nothing, so the sequences built on it keep their timing.
TweenHandle TitleUIController::FadeEffect(float end, double duration) {
  return Tweens::To([this] { return EffectAlpha(); }, [this](float a) { SetEffectAlpha(a); }, end,
                    duration)
      .SetLink(*this);
}

void TitleUIController::Initialize() {
  if (parts.tapToStart) {
    GraphicExtensions::SetAlpha(*parts.tapToStart, 0.0f);
    parts.tapToStart->Object().SetActive(false);
  }
  if (parts.logo) parts.logo->alpha = 0.0f;
  if (parts.menuButtonImage) GraphicExtensions::SetAlpha(*parts.menuButtonImage, 0.0f);
  SetEffectAlpha(0.0f);
}

void TitleUIController::Show() {
  // Inside this class plain `Sequence` names the accessor, so the type needs its namespace.
  tw::Sequence s = tw::Sequence::Create();
  if (parts.logo) s.Append(UiTweens::Fade(*parts.logo, 1.0f, 0.6));
  s.Join(FadeEffect(1.0f, 0.2));
  if (parts.menuButtonImage) s.Append(UiTweens::Fade(*parts.menuButtonImage, 1.0f, 0.4));
  // With all parts set, the fades take 0.6 s and then 0.4 s; after the 0.6 s delay a start is thus
  // possible about 1.6 s after Awake.
  sequence = s.Handle().SetLink(*this).OnComplete([this] {
    canPlay = true;
    if (Text* tap = parts.tapToStart) {
      tap->Object().SetActive(true);
      // Starts from the alpha of 0 set in Initialize. Each loop lasts 1.4 s and every second one
      // runs backwards, so a full pulse takes 2.8 s.
      pulse = UiTweens::Fade(*tap, 1.0f, TAP_TO_START_INTERVAL)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo)
                  .SetLink(tap->Object());
    }
    ViewEvents::Shown(VIEW_NAME);
  });
}

void TitleUIController::Play() {
  if (!canPlay) return;
  // Cleared first, so a second press during the fade-out returns above and does not load again.
  canPlay = false;
  SelectSceneArgument argument;
  argument.IsGroupView = true;
  argument.TargetIdSet = std::nullopt;
  argument.UnlockIdSets.clear();
  SceneDoor<SelectSceneArgument>::PreLoad(SELECT_SCENE_NAME, argument);
  ViewEvents::Hidden(VIEW_NAME);
  tw::Sequence s = tw::Sequence::Create();
  if (parts.canvasGroup) s.Append(UiTweens::Fade(*parts.canvasGroup, 0.0f, 0.4));
  s.Join(FadeEffect(0.0f, 0.4));
  // The pre-loaded scene may take over only now, when the title has faded out.
  sequence = s.Handle().SetLink(*this).OnComplete([] { SceneLoader::AllowChangeScene(); });
}

void TitleUIController::OpenMenu() {
  if (TitleMenuCanvasController* open = titleMenuCanvasInstance.Get()) open->Object().Destroy();
  // Cleared before the checks below, so MenuInstance gives null if no new menu can be made.
  titleMenuCanvasInstance = nullptr;
  if (!parts.titleMenuCanvasPrefab || !parts.menuParent) return;
  titleMenuCanvasInstance = &parts.titleMenuCanvasPrefab(*parts.menuParent);
}

}  // namespace tw

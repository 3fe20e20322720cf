#include "game/flow/tutorial_controller.h"

#include "common/kit/alpha_model.h"
#include "common/kit/button_extensions.h"
#include "common/kit/graphic_extensions.h"
#include "common/kit/modal_layer.h"
#include "common/kit/pad_actions.h"
#include "common/kit/view_events.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_tweens.h"

namespace tw {

TutorialController::TutorialController(UiImage* backImage, UiImage* tutorialImage)
    : backImage(backImage), tutorialImage(tutorialImage) {}

TutorialController& TutorialController::Create(Transform& parent) {
  SceneObject& card = SceneObject::Create("TutorialCard", &parent);
  card.AddComponent<RectTransform>().Stretch();
  auto& back = card.AddComponent<UiImage>();
  back.SetColor({0.0f, 0.0f, 0.0f, 1.0f});
  auto& button = card.AddComponent<Button>();
  button.tintTransition = false;

  SceneObject& picture = SceneObject::Create("TutorialImage", &card.GetTransform());
  auto& rect = picture.AddComponent<RectTransform>();
  rect.sizeDelta = {IMAGE_WIDTH, IMAGE_HEIGHT};
  auto& image = picture.AddComponent<UiImage>();
  image.preserveAspect = true;
  image.raycastTarget = false;

  auto& controller = card.AddComponent<TutorialController>(&back, &image);
  Ref<TutorialController> ref(&controller);
  // Unguarded: an early tap, which the card ignores, must not hold off the closing one.
  ButtonExtensions::OnClickForce(&button, [ref] {
    if (TutorialController* c = ref.Get()) c->OnClose();
  });
  // Escape closes it as a tap would: only once it is fully shown.
  card.AddComponent<ModalLayer>([ref] {
    if (TutorialController* c = ref.Get()) c->OnClose();
  });
  return controller;
}

void TutorialController::Awake() {
  canClose = false;
  // A on a game controller closes the card as a tap does.
  PadActions::ConfirmObservable().Subscribe([this] { OnClose(); }).AddTo(*this);
  if (UiImage* b = backImage.Get()) GraphicExtensions::SetAlpha(*b, 0.0f);
  if (UiImage* t = tutorialImage.Get()) GraphicExtensions::SetAlpha(*t, 0.0f);
}

void TutorialController::Show(std::shared_ptr<Sprite> sprite) {
  UiImage* back = backImage.Get();
  UiImage* picture = tutorialImage.Get();
  if (!back || !picture) return;
  picture->SetSprite(std::move(sprite));
  sequence.Kill();
  canClose = false;
  Sequence s = Sequence::Create();
  s.AppendInterval(SHOW_DELAY)
      .Append(UiTweens::Fade(*back, AlphaModel::Alpha, BACK_FADEIN_DURATION))
      .Append(UiTweens::Fade(*picture, 1.0f, IMAGE_FADEIN_DURATION));
  sequence = s.Handle().SetLink(*this).OnComplete([this] { canClose = true; });
  ViewEvents::Shown(VIEW_NAME);
}

void TutorialController::OnClose() {
  if (!canClose) return;
  UiImage* back = backImage.Get();
  UiImage* picture = tutorialImage.Get();
  if (!back || !picture) return;
  canClose = false;  // one close per card
  ViewEvents::Hidden(VIEW_NAME);
  sequence.Kill();
  Sequence s = Sequence::Create();
  s.Append(UiTweens::Fade(*picture, 0.0f, FADEOUT_DURATION))
      .Join(UiTweens::Fade(*back, 0.0f, FADEOUT_DURATION));
  sequence = s.Handle().SetLink(*this).OnComplete([this] { Object().Destroy(); });
}

}  // namespace tw

/*
 * Builds and runs one tutorial card, from its fade-in to its own destruction. Create assembles the
 * objects and connects the tap and Escape, Awake adds the pad button and Update the keys; all of
 * these lead to OnClose. Show plays the opening sequence, and only its completion sets `canClose`,
 * the flag that lets OnClose start the closing sequence. `sequence` holds whichever of the two is
 * running, and the end of the closing one destroys the card's object.
 */
#include "game/flow/tutorial_controller.h"

#include "common/kit/alpha_model.h"
#include "common/kit/button_extensions.h"
#include "common/kit/graphic_extensions.h"
#include "common/kit/modal_layer.h"
#include "common/kit/pad_actions.h"
#include "common/kit/view_events.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_tweens.h"

namespace tw {

TutorialController::TutorialController(UiImage* backImage, UiImage* tutorialImage, Text* titleText,
                                       Text* captionText)
    : backImage(backImage),
      tutorialImage(tutorialImage),
      titleText(titleText),
      captionText(captionText) {}

namespace {

constexpr glm::vec4 TITLE_INK{70 / 255.0f, 60 / 255.0f, 50 / 255.0f, 1.0f};
constexpr glm::vec4 CAPTION_INK{60 / 255.0f, 60 / 255.0f, 70 / 255.0f, 1.0f};
constexpr float TITLE_FONT_SIZE = 76.0f;
constexpr float CAPTION_FONT_SIZE = 50.0f;
constexpr float LINE_SPACING = 1.15f;
constexpr float PLAIN_CARD_RADIUS = 48.0f;

// A text in a box of the picture, given from the picture's upper left.
Text& MakeWords(const char* name, Transform& picture, glm::vec2 min, glm::vec2 size, float fontSize,
                glm::vec4 ink) {
  SceneObject& o = SceneObject::Create(name, &picture);
  auto& rect = o.AddComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
  rect.pivot = {0.0f, 1.0f};
  // Anchor and pivot are the upper left corner and y points up, so the downward offset is negated:
  // the caption's minimum (60, 800) becomes (60, -800).
  rect.anchoredPosition = {min.x, -min.y};
  rect.sizeDelta = size;
  auto& text = o.AddComponent<Text>();
  text.fontSize = fontSize;
  text.alignment = TextAnchor::MiddleCenter;
  text.lineSpacing = LINE_SPACING;
  text.SetColor(ink);
  // The words must not take the tap meant for the backdrop's button; the picture is set up the
  // same way.
  text.raycastTarget = false;
  return text;
}

}  // namespace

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

  Text& title = MakeWords("TutorialTitle", picture.GetTransform(), TITLE_MIN, TITLE_SIZE,
                          TITLE_FONT_SIZE, TITLE_INK);
  Text& caption = MakeWords("TutorialCaption", picture.GetTransform(), CAPTION_MIN, CAPTION_SIZE,
                            CAPTION_FONT_SIZE, CAPTION_INK);

  auto& controller = card.AddComponent<TutorialController>(&back, &image, &title, &caption);
  // The callbacks hold a Ref and check it on each call, rather than keeping a plain pointer to the
  // controller.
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
  // Everything starts invisible, so nothing shows during the delay before the fade-in.
  if (UiImage* b = backImage.Get()) GraphicExtensions::SetAlpha(*b, 0.0f);
  if (UiImage* t = tutorialImage.Get()) GraphicExtensions::SetAlpha(*t, 0.0f);
  for (Text* words : {titleText.Get(), captionText.Get()}) {
    if (words) GraphicExtensions::SetAlpha(*words, 0.0f);
  }
}

void TutorialController::Update() {
  // The keys a player presses to go on from a card that says "tap".
  const Input& input = Engine::I().GetInput();
  if (input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::Space)) OnClose();
}

// Both lists are taken by value, so the bold tags and the moves below touch only this call's
// copies.
void TutorialController::SetWords(std::vector<LocalizedTextData> title,
                                  std::vector<LocalizedTextData> caption) {
  // The title is set in bold.
  for (LocalizedTextData& entry : title) entry.text = "<b>" + entry.text + "</b>";
  for (auto [text, entries] :
       {std::pair{titleText.Get(), &title}, std::pair{captionText.Get(), &caption}}) {
    // Each list is moved out here, which is fine because each is used for one text only.
    if (text) TextLocalizer::Show(text->Object(), std::move(*entries));
  }
}

void TutorialController::Show(std::shared_ptr<Sprite> sprite) {
  UiImage* back = backImage.Get();
  UiImage* picture = tutorialImage.Get();
  // The backdrop and picture are required, while the texts are optional and checked one by one.
  // Leaving here keeps `canClose` as it was.
  if (!back || !picture) return;
  // A plain rounded card keeps the words readable when the picture could not be read.
  picture->cornerRadius = sprite ? 0.0f : PLAIN_CARD_RADIUS;
  picture->SetSprite(std::move(sprite));
  // An earlier sequence has to stop before `canClose` is reset, or its completion could make the
  // card closable in the middle of the new fade-in.
  sequence.Kill();
  canClose = false;
  Sequence s = Sequence::Create();
  // The steps run one after another: 1.0 s of delay, 0.4 s for the backdrop and 0.2 s for the
  // picture, so the card can be closed after about 1.6 s.
  s.AppendInterval(SHOW_DELAY)
      .Append(UiTweens::Fade(*back, AlphaModel::Alpha, BACK_FADEIN_DURATION))
      .Append(UiTweens::Fade(*picture, 1.0f, IMAGE_FADEIN_DURATION));
  for (Text* words : {titleText.Get(), captionText.Get()}) {
    // Join runs the words alongside the picture's fade, the last step appended, so they do not
    // lengthen the sequence.
    if (words) s.Join(UiTweens::Fade(*words, 1.0f, IMAGE_FADEIN_DURATION));
  }
  sequence = s.Handle().SetLink(*this).OnComplete([this] { canClose = true; });
  ViewEvents::Shown(VIEW_NAME);
}

void TutorialController::OnClose() {
  if (!canClose) return;
  UiImage* back = backImage.Get();
  UiImage* picture = tutorialImage.Get();
  if (!back || !picture) return;
  // A second input during the fade-out, or in the same frame, returns at the check above, so
  // Hidden is reported once and the fade is not restarted.
  canClose = false;  // one close per card
  ViewEvents::Hidden(VIEW_NAME);
  sequence.Kill();
  Sequence s = Sequence::Create();
  // Picture, backdrop and words all fade together, so the closing takes 0.14 s in total.
  s.Append(UiTweens::Fade(*picture, 0.0f, FADEOUT_DURATION))
      .Join(UiTweens::Fade(*back, 0.0f, FADEOUT_DURATION));
  for (Text* words : {titleText.Get(), captionText.Get()}) {
    if (words) s.Join(UiTweens::Fade(*words, 0.0f, FADEOUT_DURATION));
  }
  // The object goes only when the fade has ended. SetLink ties the sequence to this component,
  // whose `this` the callback holds.
  sequence = s.Handle().SetLink(*this).OnComplete([this] { Object().Destroy(); });
}

}  // namespace tw

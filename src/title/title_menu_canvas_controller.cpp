/*
 * Runs the title menu as a set of views of which one is `current`. Button clicks and the modal
 * layer's cancel lead either to CrossFade, which swaps two views, or to the closing fade, which
 * ends by destroying the menu's object. The opening, the cross-fades and the closing share one
 * tween handle, `sequence`, and the latter two complete what it holds before they store their own.
 * Once `closing` is set, no further change of view is begun.
 */
#include "title/title_menu_canvas_controller.h"

#include "common/kit/alpha_model.h"
#include "common/kit/button_extensions.h"
#include "common/kit/modal_layer.h"
#include "common/kit/view_events.h"
#include "common/kit/widgets/button_filler.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_tweens.h"
#include "title/link_confirm_view.h"

namespace tw {

namespace {

void SetScale(CanvasGroup& group, float scale) {
  group.GetTransform().SetLocalScale(glm::vec3(scale));
}

// A button whose address is empty is not shown at all.
void ShowWhenSet(ButtonFiller* button, const std::string& url) {
  if (button) button->Object().SetActive(!url.empty());
}

}  // namespace

TitleMenuCanvasController::TitleMenuCanvasController(Parts parts) : parts(std::move(parts)) {}

void TitleMenuCanvasController::Awake() {
  // The handlers keep a Ref instead of the bare pointer and look it up at each call, so a click
  // that outlives the menu does nothing.
  Ref<TitleMenuCanvasController> self(this);
  auto on = [self](void (TitleMenuCanvasController::*action)()) {
    return [self, action] {
      if (TitleMenuCanvasController* menu = self.Get()) (menu->*action)();
    };
  };
  ButtonFillerExtensions::OnClickWithFill(parts.creditButton,
                                          on(&TitleMenuCanvasController::OnCreditButton));
  ButtonFillerExtensions::OnClickWithFill(parts.policyButton,
                                          on(&TitleMenuCanvasController::OnPolicyButton));
  ButtonFillerExtensions::OnClickWithFill(parts.storeButton,
                                          on(&TitleMenuCanvasController::OnStoreButton));
  ButtonFillerExtensions::OnClickWithFill(parts.closeTitleMenuButton,
                                          on(&TitleMenuCanvasController::OnCloseTitleMenuButton));
  ButtonFillerExtensions::OnClickWithFill(parts.closeCreditButton,
                                          on(&TitleMenuCanvasController::OnCloseCreditButton));
  ButtonFillerExtensions::OnClickWithFill(parts.linkNoButton,
                                          on(&TitleMenuCanvasController::OnLinkNoButton));
  // This is a plain Button, which ShowWhenSet does not take, so the rule for empty addresses is
  // written out here.
  if (parts.twitterButton) {
    ButtonExtensions::OnClick(parts.twitterButton, on(&TitleMenuCanvasController::OnTwitterButton));
    parts.twitterButton->Object().SetActive(!parts.links.TWITTER_URL.empty());
  }
  if (parts.linkView) parts.linkView->OnYesAction = on(&TitleMenuCanvasController::OnLinkYesButton);
  ShowWhenSet(parts.policyButton, parts.links.POLICY_URL);
  ShowWhenSet(parts.storeButton, parts.links.RECOMMEND_APP_URL);
  // Back becomes the modal layer's action; the title sends Escape and the pad's back button there
  // through ModalLayer::CancelTop.
  Object().AddComponent<ModalLayer>(on(&TitleMenuCanvasController::Back));
  Open();
}

void TitleMenuCanvasController::Open() {
  UiImage* back = parts.backImage;
  CanvasGroup* main = parts.mainGroup;
  // Without a backdrop or a main view nothing is shown and `current` stays null.
  if (!back || !main) return;
  back->SetAlpha(0.0f);
  for (CanvasGroup* g : {parts.mainGroup, parts.creditGroup, parts.linkGroup}) {
    if (g) g->alpha = 0.0f;
  }
  main->Object().SetActive(true);
  if (parts.creditGroup) parts.creditGroup->Object().SetActive(false);
  if (parts.linkGroup) parts.linkGroup->Object().SetActive(false);
  SetScale(*main, GROWN_SCALE);
  current = main;
  // The backdrop fades in first, in 0.1 s; then the main view fades in while it shrinks from 1.05
  // to 1, which takes 0.44 s.
  Sequence s = Sequence::Create();
  s.Append(UiTweens::Fade(*back, AlphaModel::Alpha, 0.1).SetEase(Ease::InQuad))
      .Append(UiTweens::Fade(*main, 1.0f, 0.2).SetEase(Ease::InCubic))
      .Join(Tweens::Scale(main->GetTransform(), 1.0f, 0.44));
  sequence = s.Handle().SetLink(*this);
  ViewEvents::Shown(MAIN_VIEW);
}

// Goes by pointer: a group that is neither the credits nor the link counts as the main view.
const char* TitleMenuCanvasController::ViewName(const CanvasGroup* group) const {
  if (group == parts.creditGroup) return CREDIT_VIEW;
  if (group == parts.linkGroup) return LINK_VIEW;
  return MAIN_VIEW;
}

void TitleMenuCanvasController::CrossFade(CanvasGroup* fadeOutGroup, CanvasGroup* fadeInGroup,
                                          bool isNext, Component* focusAfter, bool byKey) {
  // The callers pass their groups unchecked and rely on this line: a view that is not set, or a
  // menu already closing, means no fade.
  if (!fadeOutGroup || !fadeInGroup || closing) return;
  const EventSystem* events = EventSystem::Current();
  // The state of the ring is taken now, as the player left it, and used only when the fade has
  // ended.
  const bool ring = byKey || (events && events->Focus().IsRingVisible());
  Ref<SceneObject> focus(focusAfter ? &focusAfter->Object() : nullptr);
  fadeInGroup->alpha = 0.0f;
  // The scale shows the direction. Going on, the new view shrinks from 1.05 to 1 and the old one
  // on to 0.95; going back, the new view grows from 0.95 to 1 and the old one on to 1.05.
  SetScale(*fadeInGroup, isNext ? GROWN_SCALE : SHRUNK_SCALE);
  fadeInGroup->Object().SetActive(true);
  sequence.Complete();
  current = fadeInGroup;
  Sequence s = Sequence::Create();
  // The four tweens run side by side, so the longest sets the length: the old view is clear after
  // 0.15 s, but the callback waits for the full 0.44 s.
  s.Append(UiTweens::Fade(*fadeOutGroup, 0.0f, 0.15).SetEase(Ease::InCubic))
      .Join(Tweens::Scale(fadeOutGroup->GetTransform(), isNext ? SHRUNK_SCALE : GROWN_SCALE, 0.36))
      .Join(UiTweens::Fade(*fadeInGroup, 1.0f, 0.2).SetEase(Ease::InCubic))
      .Join(Tweens::Scale(fadeInGroup->GetTransform(), 1.0f, 0.44));
  Ref<CanvasGroup> out(fadeOutGroup);
  sequence = s.Handle().SetLink(fadeOutGroup->Object()).OnComplete([out, focus, ring, this] {
    // A view may be faded out and straight back in before this runs.
    if (CanvasGroup* g = out.Get(); g && g != current) g->Object().SetActive(false);
    EventSystem* system = EventSystem::Current();
    // When no `focusAfter` was given the Ref is empty, and the keyboard focus stays where it is.
    if (SceneObject* f = focus.Get(); f && system) system->Focus().SetFocus(f, ring);
  });
  // Both views are reported as the fade starts, not when it ends.
  ViewEvents::Hidden(ViewName(fadeOutGroup));
  ViewEvents::Shown(ViewName(fadeInGroup));
}

void TitleMenuCanvasController::OnCreditButton() {
  CrossFade(parts.mainGroup, parts.creditGroup, true);
}

void TitleMenuCanvasController::OnCloseCreditButton() {
  CloseCredits(false);
}

void TitleMenuCanvasController::CloseCredits(bool byKey) {
  CrossFade(parts.creditGroup, parts.mainGroup, false, parts.creditButton, byKey);
}

// Notes the view and the button the player came from before fading, because CloseLink needs both
// to find the way back. An empty address returns first and leaves the earlier notes as they were.
void TitleMenuCanvasController::ToLink(CanvasGroup* from, Component* opener,
                                       const std::string& url) {
  if (url.empty() || closing) return;
  linkURL = url;
  linkFrom = from;
  linkOpener = opener;
  if (parts.linkView) parts.linkView->SetLink(linkURL);
  CrossFade(from, parts.linkGroup, true);
}

// `linkFrom` and `linkOpener` are kept until the next ToLink overwrites them; only the address is
// cleared. If no origin was noted, the way back leads to the main view.
void TitleMenuCanvasController::CloseLink(bool byKey) {
  CrossFade(parts.linkGroup, linkFrom ? linkFrom : parts.mainGroup, false, linkOpener, byKey);
  linkURL.clear();
}

void TitleMenuCanvasController::OnPolicyButton() {
  ToLink(parts.mainGroup, parts.policyButton, parts.links.POLICY_URL);
}

void TitleMenuCanvasController::OnStoreButton() {
  ToLink(parts.mainGroup, parts.storeButton, parts.links.RECOMMEND_APP_URL);
}

// This button sits in the credits, so closing the link leads back there and not to the main view.
void TitleMenuCanvasController::OnTwitterButton() {
  ToLink(parts.creditGroup, parts.twitterButton, parts.links.TWITTER_URL);
}

// Unlike DeclineLink, this leaves the link view's address in place, since that view still has to
// open it.
void TitleMenuCanvasController::OnLinkYesButton() {
  // The link view opens the address once the menu is on its way back.
  CloseLink(false);
}

void TitleMenuCanvasController::OnLinkNoButton() {
  DeclineLink(false);
}

// Takes the same way back as a yes, then empties the link view's own address too, so it has
// nothing left to open.
void TitleMenuCanvasController::DeclineLink(bool byKey) {
  CloseLink(byKey);
  if (parts.linkView) parts.linkView->SetLink({});
}

void TitleMenuCanvasController::OnCloseTitleMenuButton() {
  UiImage* back = parts.backImage;
  CanvasGroup* main = parts.mainGroup;
  if (!back || !main || closing) return;
  // Set before the fade begins, so a second click or a Back during it returns early.
  closing = true;
  sequence.Complete();
  Sequence s = Sequence::Create();
  s.Append(Tweens::Scale(main->GetTransform(), GROWN_SCALE, 0.12))
      .Join(UiTweens::Fade(*main, 0.0f, 0.12))
      .Append(UiTweens::Fade(*back, 0.0f, 0.1));
  // The menu lives until both steps are done: 0.12 s for the main view, then 0.1 s for the
  // backdrop, 0.22 s in all.
  sequence = s.Handle().SetLink(*this).OnComplete([this] { Object().Destroy(); });
  ViewEvents::Hidden(MAIN_VIEW);
}

// `current` changes when a cross-fade starts, so a press during a fade acts on the view coming in.
// The true passed on makes the focus ring show afterwards.
void TitleMenuCanvasController::Back() {
  if (closing) return;
  if (current == parts.creditGroup) {
    CloseCredits(true);
  } else if (current == parts.linkGroup) {
    DeclineLink(true);
  } else {
    OnCloseTitleMenuButton();
  }
}

}  // namespace tw

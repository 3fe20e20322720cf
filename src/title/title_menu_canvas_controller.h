#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "title/title_link_settings.h"

namespace tw {

class Button;
class ButtonFiller;
class CanvasGroup;
class LinkConfirmView;
class UiImage;

// The title menu: its main view (credits, privacy policy, recommended apps, close), the
// credits view and the link confirmation, cross-faded into one another. It opens as it is
// made and destroys itself when closed. Escape goes back one view.
class TitleMenuCanvasController : public Component {
 public:
  static constexpr float GROWN_SCALE = 1.05f;
  static constexpr float SHRUNK_SCALE = 0.95f;
  // View names in the trace.
  static constexpr const char* MAIN_VIEW = "menu";
  static constexpr const char* CREDIT_VIEW = "credits";
  static constexpr const char* LINK_VIEW = "link";

  // What the template sets.
  struct Parts {
    UiImage* backImage = nullptr;
    CanvasGroup* mainGroup = nullptr;
    CanvasGroup* creditGroup = nullptr;
    CanvasGroup* linkGroup = nullptr;
    ButtonFiller* creditButton = nullptr;
    ButtonFiller* policyButton = nullptr;
    ButtonFiller* storeButton = nullptr;
    ButtonFiller* closeTitleMenuButton = nullptr;
    ButtonFiller* closeCreditButton = nullptr;
    ButtonFiller* linkNoButton = nullptr;
    // The social-media button of the credits view.
    Button* twitterButton = nullptr;
    // The link view; its yes button is the menu's link-yes button.
    LinkConfirmView* linkView = nullptr;
    TitleLinkSettings links;
  };
  explicit TitleMenuCanvasController(Parts parts);

  void OnCreditButton();
  void OnCloseCreditButton();
  void OnPolicyButton();
  void OnStoreButton();
  void OnTwitterButton();
  void OnLinkYesButton();
  void OnLinkNoButton();
  void OnCloseTitleMenuButton();
  // Escape: the credits back to main, the link back to the view it was opened from, main
  // closes the menu.
  void Back();

  CanvasGroup* MainGroup() const { return parts.mainGroup; }
  CanvasGroup* CreditGroup() const { return parts.creditGroup; }
  CanvasGroup* LinkGroup() const { return parts.linkGroup; }
  Button* TwitterButton() const { return parts.twitterButton; }
  // The view shown last (or being shown).
  CanvasGroup* CurrentGroup() const { return current; }
  const std::string& LinkURL() const { return linkURL; }
  bool IsClosing() const { return closing; }

 protected:
  void Awake() override;

 private:
  void Open();
  // `focusAfter` takes the keyboard focus once the fade ends (its ring shown when the keys
  // brought the player back, or the ring showed already), so Enter goes on from where it was.
  void CrossFade(CanvasGroup* fadeOutGroup, CanvasGroup* fadeInGroup, bool isNext,
                 Component* focusAfter = nullptr, bool byKey = false);
  // Back to the main view, the focus on the credits button.
  void CloseCredits(bool byKey);
  // `opener` is the button in `from` that asked; back from the link, it has the focus again.
  void ToLink(CanvasGroup* from, Component* opener, const std::string& url);
  // Back to the view the link was opened from, its button focused.
  void CloseLink(bool byKey);
  // The same, the address forgotten unopened.
  void DeclineLink(bool byKey);
  const char* ViewName(const CanvasGroup* group) const;

  Parts parts;
  CanvasGroup* current = nullptr;
  std::string linkURL;
  CanvasGroup* linkFrom = nullptr;
  Component* linkOpener = nullptr;
  TweenHandle sequence;
  bool closing = false;
};

}  // namespace tw

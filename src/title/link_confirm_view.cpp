/*
 * Keeps one link, shows a readable form of it and opens it on yes. SetLink sets both the link and
 * the text; the click handler registered in Awake runs OnYesAction and then OpenLink, which tests
 * the link just before handing it to the platform and logs a refused one.
 */
#include "title/link_confirm_view.h"

#include <fmt/format.h>

#include "common/kit/widgets/button_filler.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/ui/text.h"
#include "title/outward_link.h"

namespace tw {

LinkConfirmView::LinkConfirmView(ButtonFiller* yesButton, Text* address,
                                 std::filesystem::path shippedDir)
    : yesButton(yesButton), address(address), shippedDir(std::move(shippedDir)) {}

void LinkConfirmView::Awake() {
  // The handler holds a Ref instead of `this`, so a click arriving after the view is gone does
  // nothing.
  Ref<LinkConfirmView> self(this);
  ButtonFillerExtensions::OnClickWithFill(yesButton.Get(), [self] {
    LinkConfirmView* view = self.Get();
    if (!view) return;
    // The owner may change the link; the one confirmed is opened.
    const std::string confirmed = view->link;
    if (view->OnYesAction) view->OnYesAction();
    view->link = confirmed;
    view->OpenLink();
  });
}

void LinkConfirmView::SetLink(std::string targetLink) {
  link = std::move(targetLink);
  if (Text* t = address.Get()) t->SetText(OutwardLink::DisplayName(link));
}

void LinkConfirmView::OpenLink() {
  if (link.empty()) return;
  if (!OutwardLink::IsOpenable(link, shippedDir)) {
    Log::Error(fmt::format("開けないアドレスです: {}", link));
    return;
  }
  Platform::I().OpenUrl(link);
}

}  // namespace tw

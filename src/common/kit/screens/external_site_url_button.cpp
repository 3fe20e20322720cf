/*
 * Wires a button to a confirm dialog: a press hands targetUrl to the dialog, which opens it only
 * once the user confirms.
 */
#include "common/kit/screens/external_site_url_button.h"

#include "common/kit/button_extensions.h"
#include "common/kit/screens/external_site_confirm_dialog.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"

namespace tw {

ExternalSiteUrlButton::ExternalSiteUrlButton(ExternalSiteConfirmDialog* externalSiteConfirmDialog,
                                             std::string targetUrl, Button* button)
    : externalSiteConfirmDialog(externalSiteConfirmDialog),
      targetUrl(std::move(targetUrl)),
      button(button) {}

void ExternalSiteUrlButton::Awake() {
  // The callback holds a Ref and fetches the dialog at press time, so a press returns quietly when
  // this component is gone and logs an error when the dialog is.
  Ref<ExternalSiteUrlButton> self(this);
  ButtonExtensions::OnClick(button.Get(), [self] {
    ExternalSiteUrlButton* b = self.Get();
    if (!b) return;
    if (ExternalSiteConfirmDialog* dialog = b->externalSiteConfirmDialog.Get()) {
      dialog->Open(b->targetUrl);
    } else {
      Log::Error("externalSiteConfirmDialogがありません: " + b->Object().Name());
    }
  });
}

}  // namespace tw

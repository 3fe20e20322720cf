/*
 * Holds one address between Open and the user's answer. Open stores it and activates the object,
 * Confirm opens it and then closes, and Close forgets it and deactivates the object. Another Open
 * before the answer replaces the address.
 */
#include "common/kit/screens/external_site_confirm_dialog.h"

#include "common/kit/button_extensions.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"

namespace tw {

ExternalSiteConfirmDialog::ExternalSiteConfirmDialog(Button* confirmButton, Button* cancelButton)
    : confirmButton(confirmButton), cancelButton(cancelButton) {}

void ExternalSiteConfirmDialog::Awake() {
  Ref<ExternalSiteConfirmDialog> self(this);
  ButtonExtensions::OnClick(confirmButton.Get(), [self] {
    if (ExternalSiteConfirmDialog* d = self.Get()) d->Confirm();
  });
  ButtonExtensions::OnClick(cancelButton.Get(), [self] {
    if (ExternalSiteConfirmDialog* d = self.Get()) d->Close();
  });
}

void ExternalSiteConfirmDialog::Open(const std::string& url) {
  externalSiteUrl = url;
  Object().SetActive(true);
}

void ExternalSiteConfirmDialog::Confirm() {
  if (!externalSiteUrl.empty()) Platform::I().OpenUrl(externalSiteUrl);
  // Comes after OpenUrl, because Close clears the address. It also runs when there was no address
  // to open.
  Close();
}

void ExternalSiteConfirmDialog::Close() {
  externalSiteUrl.clear();
  Object().SetActive(false);
}

}  // namespace tw

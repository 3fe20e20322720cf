/*
 * Passes a pressed icon's address to the confirm dialog, which keeps it until the user confirms or
 * closes; without a dialog the press only logs an error naming this object.
 */
#include "common/kit/screens/app_icon_view_handler.h"

#include "common/kit/screens/external_site_confirm_dialog.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace tw {

AppIconViewHandler::AppIconViewHandler(ExternalSiteConfirmDialog* externalSiteConfirmDialog)
    : externalSiteConfirmDialog(externalSiteConfirmDialog) {}

void AppIconViewHandler::OnClickAppIconView(const std::string& targetUrl) {
  if (ExternalSiteConfirmDialog* dialog = externalSiteConfirmDialog.Get()) {
    dialog->Open(targetUrl);
  } else {
    Log::Error("externalSiteConfirmDialogがありません: " + Object().Name());
  }
}

}  // namespace tw

#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class ExternalSiteConfirmDialog;

// The dialog the app icons below it open their addresses through.
class AppIconViewHandler : public Component {
 public:
  explicit AppIconViewHandler(ExternalSiteConfirmDialog* externalSiteConfirmDialog);

  void OnClickAppIconView(const std::string& targetUrl);

 private:
  Ref<ExternalSiteConfirmDialog> externalSiteConfirmDialog;
};

}  // namespace tw

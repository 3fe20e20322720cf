#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class Button;
class ExternalSiteConfirmDialog;

// A link: pressing its button (guarded) asks the dialog to confirm leaving for the address.
class ExternalSiteUrlButton : public Component {
 public:
  ExternalSiteUrlButton(ExternalSiteConfirmDialog* externalSiteConfirmDialog, std::string targetUrl,
                        Button* button);

  const std::string& TargetUrl() const { return targetUrl; }

 protected:
  void Awake() override;

 private:
  Ref<ExternalSiteConfirmDialog> externalSiteConfirmDialog;
  std::string targetUrl;
  Ref<Button> button;
};

}  // namespace tw

#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class Button;

// Asks before the game leaves for a web page. Confirming opens the stored address in the
// system browser; cancelling only closes. Both buttons are guarded.
class ExternalSiteConfirmDialog : public Component {
 public:
  ExternalSiteConfirmDialog(Button* confirmButton, Button* cancelButton);

  // Stores the address and shows the dialog.
  void Open(const std::string& url);
  // Forgets the address and hides the dialog.
  void Close();

  const std::string& ExternalSiteUrl() const { return externalSiteUrl; }

 protected:
  void Awake() override;

 private:
  void Confirm();

  Ref<Button> confirmButton;
  Ref<Button> cancelButton;
  std::string externalSiteUrl;
};

}  // namespace tw

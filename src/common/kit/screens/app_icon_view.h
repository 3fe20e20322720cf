#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class AppIconViewHandler;
class Button;

// An app's icon: pressing it (guarded) opens its address through the dialog of the nearest
// AppIconViewHandler above it, looked up at the first press and kept.
class AppIconView : public Component {
 public:
  AppIconView(Button* button, std::string targetUrl);

  const std::string& TargetUrl() const { return targetUrl; }
  AppIconViewHandler* Handler();

 protected:
  void Awake() override;

 private:
  Ref<Button> button;
  std::string targetUrl;
  Ref<AppIconViewHandler> handler;
  bool handlerLookedUp = false;
};

}  // namespace tw

/*
 * Connects an icon's button to the handler above it in the hierarchy: Awake registers the press,
 * and the press passes targetUrl on, or logs an error when there is no handler.
 */
#include "common/kit/screens/app_icon_view.h"

#include "common/kit/button_extensions.h"
#include "common/kit/screens/app_icon_view_handler.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"

namespace tw {

AppIconView::AppIconView(Button* button, std::string targetUrl)
    : button(button), targetUrl(std::move(targetUrl)) {}

void AppIconView::Awake() {
  Ref<AppIconView> self(this);
  ButtonExtensions::OnClick(button.Get(), [self] {
    AppIconView* view = self.Get();
    if (!view) return;
    if (AppIconViewHandler* h = view->Handler()) {
      h->OnClickAppIconView(view->targetUrl);
    } else {
      Log::Error("AppIconViewHandlerが見つかりません: " + view->Object().Name());
    }
  });
}

AppIconViewHandler* AppIconView::Handler() {
  if (!handlerLookedUp) {
    // Set before the walk, so a search that finds nothing isn't repeated on later presses. The
    // walk starts at the parent: a handler on this object itself isn't considered.
    handlerLookedUp = true;
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
      if (auto* found = t->Object().GetComponent<AppIconViewHandler>()) {
        handler = found;
        break;
      }
    }
  }
  return handler.Get();
}

}  // namespace tw

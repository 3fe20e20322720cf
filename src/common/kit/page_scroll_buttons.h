#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class Button;

// Previous and next page buttons, each shown only where there is a page to go to.
class PageScrollButtons : public Component {
 public:
  PageScrollButtons(Button* prevPageButton, Button* nextPageButton);

  void ReloadActive(int pageIndex);

 protected:
  void Awake() override;

 private:
  Ref<Button> prevPageButton;
  Ref<Button> nextPageButton;
};

}  // namespace tw

/*
 * Registers a vibration handler on the object's button at wake, with the strength copied in, so
 * the handler needs nothing from this component.
 */
#include "common/kit/widgets/button_vibration.h"

#include "common/kit/button_extensions.h"
#include "engine/ui/button.h"

namespace tw {

void ButtonVibration::Awake() {
  auto vibrate = [s = strength] { VibrationController::Vibrate(s); };
  Button* button = GetComponent<Button>();
  if (isForce) {
    ButtonExtensions::OnClickForce(button, vibrate);
  } else {
    ButtonExtensions::OnClick(button, vibrate);
  }
}

}  // namespace tw

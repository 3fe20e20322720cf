/*
 * Registers a guarded or forced click handler on the object's button at wake; the clip is copied
 * into it, and without a sound manager a press is silent.
 */
#include "common/kit/widgets/button_sound.h"

#include "common/kit/button_extensions.h"
#include "common/services/audio/se_manager.h"
#include "engine/ui/button.h"

namespace tw {

void ButtonSound::Awake() {
  auto play = [clip = clipName] {
    if (SEManager* se = SEManager::I()) se->Play(clip, std::nullopt, SEManager::DEFAULT_PRIORITY);
  };
  Button* button = GetComponent<Button>();
  if (isForce) {
    ButtonExtensions::OnClickForce(button, play);
  } else {
    ButtonExtensions::OnClick(button, play);
  }
}

}  // namespace tw

#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class ToggleController;

// The settings panel's music, sound-effect and vibration switches. Each stores its
// preference itself; this gives the player a sample of what was switched on, and fades the
// music out or back.
class GameSettingToggleManager : public Component {
 public:
  static constexpr float MUSIC_FADE_IN = 0.5f;
  static constexpr float MUSIC_FADE_OUT = 0.1f;
  static constexpr float SAMPLE_VOLUME = 0.36f;

  GameSettingToggleManager(ToggleController* bgmToggle, ToggleController* seToggle,
                           ToggleController* vibToggle);

  static void OnBgmChanged(bool isOn);
  static void OnSeChanged(bool isOn);
  static void OnVibrationChanged(bool isOn);

 protected:
  void Awake() override;

 private:
  Ref<ToggleController> bgmToggle;
  Ref<ToggleController> seToggle;
  Ref<ToggleController> vibToggle;
};

}  // namespace tw

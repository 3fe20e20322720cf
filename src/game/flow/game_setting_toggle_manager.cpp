/*
 * Connects three toggles to handlers for their new value: music fades out or in, while sound
 * effects and vibration give a sample when switched on. The handlers are static and use no member,
 * so they do not depend on this component staying alive. A missing toggle or audio manager is
 * skipped.
 */
#include "game/flow/game_setting_toggle_manager.h"

#include "common/kit/widgets/toggle_controller.h"
#include "common/services/audio/bgm_manager.h"
#include "common/services/audio/se_manager.h"
#include "common/services/vibration/vibration_controller.h"

namespace tw {

GameSettingToggleManager::GameSettingToggleManager(ToggleController* bgmToggle,
                                                   ToggleController* seToggle,
                                                   ToggleController* vibToggle)
    : bgmToggle(bgmToggle), seToggle(seToggle), vibToggle(vibToggle) {}

void GameSettingToggleManager::Awake() {
  if (ToggleController* t = bgmToggle.Get()) t->OnChangeAction = OnBgmChanged;
  if (ToggleController* t = seToggle.Get()) t->OnChangeAction = OnSeChanged;
  if (ToggleController* t = vibToggle.Get()) t->OnChangeAction = OnVibrationChanged;
}

void GameSettingToggleManager::OnBgmChanged(bool isOn) {
  BGMManager* bgm = BGMManager::I();
  if (!bgm) return;
  if (!isOn) {
    // The track runs on silently, so switching back resumes it where it is.
    bgm->FadeOut(MUSIC_FADE_OUT);
    return;
  }
  // Play is called only when nothing is playing; a track that was merely faded out keeps its place
  // and just needs the fade-in.
  if (!bgm->IsPlaying()) bgm->Play(BGMClipName::MainGame, 1.0f);
  bgm->FadeIn(MUSIC_FADE_IN);
}

void GameSettingToggleManager::OnSeChanged(bool isOn) {
  if (!isOn) return;
  if (SEManager* se = SEManager::I()) se->Play(SEClipName::BUTTON_POSITIVE, SAMPLE_VOLUME, 128);
}

void GameSettingToggleManager::OnVibrationChanged(bool isOn) {
  if (isOn) VibrationController::Vibrate(VibrationController::VibStrength::Weak);
}

}  // namespace tw

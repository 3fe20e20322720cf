/*
 * Compares the window state with its own flag on each update, so the music is paused once on
 * leaving and resumed once on return.
 */
#include "common/services/audio/bgm_focus_pauser.h"

#include "common/services/audio/bgm_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_object.h"

namespace tw {

void BGMFocusPauser::Update() {
  BGMManager* music = GetComponent<BGMManager>();
  if (!music) return;
  const Platform& platform = Platform::I();
  const bool away = !platform.IsFocused() || platform.IsMinimized();
  // Only music that is playing sets the flag, so a pause made beforehand is not undone on return.
  if (away && !pausedHere && music->Voice() && music->Voice()->IsPlaying()) {
    music->Pause();
    pausedHere = true;
  } else if (!away && pausedHere) {
    music->UnPause();
    pausedHere = false;
  }
}

}  // namespace tw

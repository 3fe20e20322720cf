/*
 * Asks the music manager for its track at start; without a manager nothing happens.
 */
#include "common/services/audio/bgm_player.h"

#include "common/services/audio/bgm_manager.h"

namespace tw {

void BGMPlayer::Start() {
  if (BGMManager* manager = BGMManager::I()) manager->Play(clipName, fadeInDuration);
}

}  // namespace tw

/*
 * Holds the title scene's start hook, which writes a log line.
 */
#include "title/title_scene.h"

#include "engine/core/log.h"

namespace tw {

void TitleScene::OnStartScene() {
  Log::Info("Title");
}

}  // namespace tw

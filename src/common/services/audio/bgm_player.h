/*
 * Holds a track name and a fade-in time, set at construction and used once the scene starts.
 */
#pragma once

#include "common/services/audio/bgm_clip_name.h"
#include "engine/scene/component.h"

namespace tw {

// Starts a scene's music when the scene starts.
class BGMPlayer : public Component {
 public:
  // With the default None the manager returns at once, so music that is already on goes on.
  explicit BGMPlayer(BGMClipName clipName = BGMClipName::None, float fadeInDuration = 1.0f)
      : clipName(clipName), fadeInDuration(fadeInDuration) {}

  BGMClipName ClipName() const { return clipName; }
  float FadeInDuration() const { return fadeInDuration; }

 protected:
  void Start() override;

 private:
  BGMClipName clipName;
  float fadeInDuration;
};

}  // namespace tw

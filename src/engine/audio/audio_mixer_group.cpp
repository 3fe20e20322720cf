/*
 * Multiplies volumes from a group up to its root. The parent is fixed at construction, so the
 * chain cannot loop and the walk ends.
 */
#include "engine/audio/audio_mixer_group.h"

#include <algorithm>

namespace tw {

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
    : name(std::move(name)), parent(std::move(parent)) {}

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Create(std::string name,
                                                         std::shared_ptr<AudioMixerGroup> parent) {
  return std::shared_ptr<AudioMixerGroup>(new AudioMixerGroup(std::move(name), std::move(parent)));
}

void AudioMixerGroup::SetVolume(float value) {
  volume = std::clamp(value, 0.0f, 1.0f);
}

float AudioMixerGroup::EffectiveVolume() const {
  float v = 1.0f;
  for (const AudioMixerGroup* g = this; g; g = g->parent.get()) {
    if (g->muted) return 0.0f;
    // A group at 0.5 under a master at 0.8 gives 0.4.
    v *= g->volume;
  }
  return v;
}

}  // namespace tw

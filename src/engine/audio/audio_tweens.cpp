/*
 * Builds volume and pitch tweens on the voice's own setters, so their clamping applies. The
 * callbacks hold a bare pointer, which is why each tween is linked to the source.
 */
#include "engine/audio/audio_tweens.h"

#include "engine/audio/audio_source.h"
#include "engine/tween/tweens.h"

namespace tw::Tweens {

TweenHandle Fade(AudioSource& source, float endVolume, double d) {
  AudioSource* s = &source;
  return To([s] { return s->GetVolume(); }, [s](float v) { s->SetVolume(v); }, endVolume, d)
      .SetLink(source);
}

TweenHandle Pitch(AudioSource& source, float endPitch, double d) {
  AudioSource* s = &source;
  return To([s] { return s->GetPitch(); }, [s](float p) { s->SetPitch(p); }, endPitch, d)
      .SetLink(source);
}

}  // namespace tw::Tweens

#pragma once

#include "engine/tween/tween.h"

namespace tw {

class AudioSource;

namespace Tweens {
// A voice's volume or pitch; the tween ends with the voice's object.
TweenHandle Fade(AudioSource& source, float endVolume, double d);
TweenHandle Pitch(AudioSource& source, float endPitch, double d);
}  // namespace Tweens

}  // namespace tw

#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace tw::test {

// A pure tone of whole cycles, so that it loops without a seam.
inline std::shared_ptr<AudioClip> ToneClip(double seconds, double hz = 440.0, int rate = 22050,
                                           double amplitude = 0.5) {
  std::vector<int16_t> samples(static_cast<size_t>(std::lround(seconds * rate)));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(std::lround(
        32767.0 * amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate)));
  }
  return AudioClip::FromSamples("tone", std::move(samples), 1, rate);
}

}  // namespace tw::test

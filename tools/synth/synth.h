#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tw::synth {

// One rendered sound: mono samples in [-1, 1].
struct Rendered {
  std::string name;
  std::string file;
  bool loop = false;
  std::vector<float> samples;
};

// Frequency of a note name such as "A4", "F#5" or "Bb3" (A4 = 440 Hz); nothing if malformed.
std::optional<double> NoteFrequency(const std::string& note);

// Renders one entry of a recipe's "sounds" list. Throws std::runtime_error with a message
// naming the sound and the field when the entry is malformed.
Rendered RenderSound(const nlohmann::json& sound, int sampleRate);

// 16-bit PCM samples of a rendered sound (dithering is not needed at these levels).
std::vector<int16_t> ToPcm16(const std::vector<float>& samples);

}  // namespace tw::synth

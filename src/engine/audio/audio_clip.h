#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tw {

// A decoded sound: 16-bit samples, interleaved when stereo. The OpenAL buffer is made the
// first time a voice plays it on an open device.
class AudioClip {
 public:
  // Decodes a WAV/OGG/FLAC file with libsndfile; null (and an error naming the file and
  // the reason) when it cannot be read or is not mono or stereo.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
  // A clip from samples in memory (generated sounds, tests). Null for bad parameters.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples,
                                                int channels, int sampleRate);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name; }
  int Channels() const { return channels; }
  int SampleRate() const { return sampleRate; }
  int64_t Frames() const { return static_cast<int64_t>(samples.size()) / channels; }
  double Length() const { return static_cast<double>(Frames()) / sampleRate; }
  const std::vector<int16_t>& Samples() const { return samples; }

  // The OpenAL buffer on the current device (0 when silent).
  unsigned Buffer();

 private:
  AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate);

  std::string name;
  std::vector<int16_t> samples;
  int channels;
  int sampleRate;
  unsigned buffer = 0;
  uint32_t bufferGeneration = 0;
};

// Clips by file name under one folder (content/sounds), decoded once and kept.
class AudioClips {
 public:
  static void SetRoot(std::filesystem::path folder);
  static const std::filesystem::path& Root();
  // Null (logged once) when the file is missing or broken; later calls give the same answer.
  static std::shared_ptr<AudioClip> Get(const std::string& fileName);
  static void ClearCache();
};

}  // namespace tw

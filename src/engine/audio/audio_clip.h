#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tw {

// A sound: 16-bit samples, interleaved when stereo. A clip of a file reads the file's header
// the first time its length or format is asked for and decodes it the first time its
// samples are, so a start-up decodes no sound nobody plays yet. The OpenAL buffer is made
// the first time a voice plays it on an open device.
class AudioClip {
 public:
  // A WAV/OGG/FLAC file read with libsndfile, its header read now; null (and an error
  // naming the file and the reason) when it cannot be read or is not mono or stereo.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
  // The same, with nothing read yet. A file that turns out unreadable is named in the log
  // when it is first needed, and the clip is silent and has no length.
  static std::shared_ptr<AudioClip> Deferred(const std::filesystem::path& file);
  // A clip from samples in memory (generated sounds, tests). Null for bad parameters.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples,
                                                int channels, int sampleRate);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name; }
  int Channels() const;
  int SampleRate() const;
  // The header's count until the samples are decoded, then theirs.
  int64_t Frames() const;
  double Length() const { return static_cast<double>(Frames()) / SampleRate(); }
  const std::vector<int16_t>& Samples() const;

  // The OpenAL buffer on the current device (0 when silent).
  unsigned Buffer();

 private:
  enum class Read { Nothing, Header, Samples };

  AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate);
  // False (and logged) when the header is unusable; the clip is then silent.
  bool ReadHeader() const;
  void Decode() const;
  void MakeSilent() const;

  std::string name;
  // What has been read of the file, as it is needed; made in memory: all of it.
  std::filesystem::path file;
  mutable Read read = Read::Samples;
  mutable std::vector<int16_t> samples;
  mutable int64_t frames;
  mutable int channels;
  mutable int sampleRate;
  unsigned buffer = 0;
  uint32_t bufferGeneration = 0;
};

// Clips by file name under one folder (content/sounds), decoded once and kept.
class AudioClips {
 public:
  static void SetRoot(std::filesystem::path folder);
  static const std::filesystem::path& Root();
  // Null (logged once) when the file is missing; later calls give the same answer. The
  // file is read when the clip is first needed (AudioClip::Deferred).
  static std::shared_ptr<AudioClip> Get(const std::string& fileName);
  static void ClearCache();
};

}  // namespace tw

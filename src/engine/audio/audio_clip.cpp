#include "engine/audio/audio_clip.h"

#include <AL/al.h>
#include <sndfile.h>

#include <fmt/core.h>

#include <map>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace tw {

namespace {
// No sound of ours comes near this; a bigger file is a mistake, not something to decode.
constexpr sf_count_t MAX_FRAMES = 48000LL * 60 * 10;
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
    : name(std::move(name)),
      samples(std::move(samples)),
      channels(channels),
      sampleRate(sampleRate) {}

AudioClip::~AudioClip() {
  AudioDevice::I().DeleteBuffer(buffer, bufferGeneration);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  const std::string path = file.string();
  SF_INFO info{};
  SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
  if (!sf) {
    Log::Error(fmt::format("Audio: cannot read sound file {}: {}", path, sf_strerror(nullptr)));
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip;
  if (info.channels < 1 || info.channels > 2) {
    Log::Error(fmt::format("Audio: sound file {} has {} channels; only mono and stereo play", path,
                           info.channels));
  } else if (info.samplerate <= 0 || info.frames <= 0 || info.frames > MAX_FRAMES) {
    Log::Error(fmt::format("Audio: sound file {} is empty or too long ({} frames at {} Hz)", path,
                           static_cast<long long>(info.frames), info.samplerate));
  } else {
    std::vector<int16_t> samples(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_short(sf, samples.data(), info.frames);
    if (read <= 0) {
      Log::Error(
          fmt::format("Audio: sound file {} could not be decoded: {}", path, sf_strerror(sf)));
    } else {
      samples.resize(static_cast<size_t>(read * info.channels));
      clip = std::shared_ptr<AudioClip>(new AudioClip(file.filename().string(), std::move(samples),
                                                      info.channels, info.samplerate));
    }
  }
  sf_close(sf);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples,
                                                  int channels, int sampleRate) {
  if (channels < 1 || channels > 2 || sampleRate <= 0 || samples.empty() ||
      samples.size() % static_cast<size_t>(channels) != 0) {
    Log::Error(fmt::format("Audio: clip {} has no usable samples", name));
    return nullptr;
  }
  return std::shared_ptr<AudioClip>(
      new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

unsigned AudioClip::Buffer() {
  AudioDevice& device = AudioDevice::I();
  if (buffer && bufferGeneration == device.Generation() && device.IsOpen()) return buffer;
  buffer = device.CreateBuffer();
  bufferGeneration = device.Generation();
  if (!buffer) return 0;
  alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(int16_t)), sampleRate);
  return buffer;
}

namespace {
struct ClipCache {
  std::filesystem::path root = "content/sounds";
  std::map<std::string, std::shared_ptr<AudioClip>> clips;  // null: known to be unusable
};
ClipCache& Cache() {
  static ClipCache* cache = new ClipCache();
  return *cache;
}
}  // namespace

void AudioClips::SetRoot(std::filesystem::path folder) {
  ClipCache& cache = Cache();
  if (cache.root == folder) return;
  cache.root = std::move(folder);
  cache.clips.clear();
}

const std::filesystem::path& AudioClips::Root() {
  return Cache().root;
}

std::shared_ptr<AudioClip> AudioClips::Get(const std::string& fileName) {
  ClipCache& cache = Cache();
  auto it = cache.clips.find(fileName);
  if (it != cache.clips.end()) return it->second;
  auto clip = AudioClip::Load(cache.root / fileName);
  cache.clips.emplace(fileName, clip);
  return clip;
}

void AudioClips::ClearCache() {
  Cache().clips.clear();
}

}  // namespace tw

/*
 * Turns sound files or in-memory samples into clips that voices can play through OpenAL. A clip
 * moves one way through its read states, from nothing to header to samples, and the accessors pull
 * it just as far as they need. Buffer is the last step: it uploads the samples to the device that
 * is open now. A file that fails leaves a silent clip behind, which Load turns into null. Lookups
 * by name share their clips through one cache, which remembers misses too.
 */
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

// The size is taken from the member because the parameter has been moved from by then, so samples
// must stay declared before frames. Channels must not be 0; 96000 stereo samples give 48000
// frames.
AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
    : name(std::move(name)),
      samples(std::move(samples)),
      frames(static_cast<int64_t>(this->samples.size()) / channels),
      channels(channels),
      sampleRate(sampleRate) {}

AudioClip::~AudioClip() {
  AudioDevice::I().DeleteBuffer(buffer, bufferGeneration);
}

std::shared_ptr<AudioClip> AudioClip::Deferred(const std::filesystem::path& file) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip(file.filename().string(), {}, 1, 1));
  clip->file = file;
  clip->read = Read::Nothing;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  auto clip = Deferred(file);
  return clip->ReadHeader() ? clip : nullptr;
}

bool AudioClip::ReadHeader() const {
  // Set before the file is opened. The failure paths go on to MakeSilent, which marks everything
  // as read, so a bad file is opened and logged just once.
  read = Read::Header;
  const std::string path = file.string();
  SF_INFO info{};
  SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
  if (!sf) {
    Log::Error(fmt::format("Audio: cannot read sound file {}: {}", path, sf_strerror(nullptr)));
    MakeSilent();
    return false;
  }
  sf_close(sf);
  if (info.channels < 1 || info.channels > 2) {
    Log::Error(fmt::format("Audio: sound file {} has {} channels; only mono and stereo play", path,
                           info.channels));
    MakeSilent();
    return false;
  }
  if (info.samplerate <= 0 || info.frames <= 0 || info.frames > MAX_FRAMES) {
    Log::Error(fmt::format("Audio: sound file {} is empty or too long ({} frames at {} Hz)", path,
                           static_cast<long long>(info.frames), info.samplerate));
    MakeSilent();
    return false;
  }
  channels = info.channels;
  sampleRate = info.samplerate;
  frames = info.frames;
  return true;
}

void AudioClip::Decode() const {
  if (read == Read::Nothing && !ReadHeader()) return;
  read = Read::Samples;
  const std::string path = file.string();
  SF_INFO info{};
  SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
  sf_count_t got = 0;
  // The file is opened anew and may have changed since its header was read, so the channel count
  // must still match and the length is checked again before memory is sized by it.
  if (sf && info.channels == channels && info.frames > 0 && info.frames <= MAX_FRAMES) {
    samples.resize(static_cast<size_t>(info.frames * info.channels));
    got = sf_readf_short(sf, samples.data(), info.frames);
  }
  if (got <= 0) {
    // The error text belongs to the open handle, so it is fetched before sf_close.
    Log::Error(fmt::format("Audio: sound file {} could not be decoded: {}", path, sf_strerror(sf)));
    got = 0;
  }
  if (sf) sf_close(sf);
  // A short read is cut to what arrived: 47000 of 48000 stereo frames leave 94000 samples, and
  // Frames then gives 47000.
  samples.resize(static_cast<size_t>(got * channels));
  frames = got;
}

// A sample rate of 1 lets Length work out as 0 / 1 instead of dividing by zero.
void AudioClip::MakeSilent() const {
  read = Read::Samples;
  samples.clear();
  frames = 0;
  channels = 1;
  sampleRate = 1;
}

int AudioClip::Channels() const {
  if (read == Read::Nothing) ReadHeader();
  return channels;
}

int AudioClip::SampleRate() const {
  if (read == Read::Nothing) ReadHeader();
  return sampleRate;
}

int64_t AudioClip::Frames() const {
  if (read == Read::Nothing) ReadHeader();
  return frames;
}

const std::vector<int16_t>& AudioClip::Samples() const {
  if (read != Read::Samples) Decode();
  return samples;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples,
                                                  int channels, int sampleRate) {
  // The channel check comes first, so the remainder never divides by zero. The remainder refuses
  // half-filled frames, such as 5 samples in stereo.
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
  // A name from an older generation went with its device, so the clip gets a new buffer and
  // uploads its samples again.
  if (buffer && bufferGeneration == device.Generation() && device.IsOpen()) return buffer;
  buffer = device.CreateBuffer();
  bufferGeneration = device.Generation();
  if (!buffer) return 0;
  // A clip that cannot be decoded keeps an empty buffer: its voice plays silence.
  const std::vector<int16_t>& pcm = Samples();
  // Samples has run by now, which matters: for a deferred clip it fills in the channels and
  // sampleRate used below.
  if (!pcm.empty()) {
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), sampleRate);
  }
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
  // Clips already handed out live on with their holders; just the lookup starts afresh.
  cache.clips.clear();
}

const std::filesystem::path& AudioClips::Root() {
  return Cache().root;
}

std::shared_ptr<AudioClip> AudioClips::Get(const std::string& fileName) {
  ClipCache& cache = Cache();
  auto it = cache.clips.find(fileName);
  if (it != cache.clips.end()) return it->second;
  // Only whether the file is there is looked at now: the tables name every sound at start.
  const std::filesystem::path file = cache.root / fileName;
  std::error_code ec;
  std::shared_ptr<AudioClip> clip;
  if (std::filesystem::is_regular_file(file, ec)) {
    clip = AudioClip::Deferred(file);
  } else {
    Log::Error(fmt::format("Audio: cannot read sound file {}: no such file", file.string()));
  }
  // A null is stored as well, so a file added later is not found until ClearCache or a new root.
  cache.clips.emplace(fileName, clip);
  return clip;
}

void AudioClips::ClearCache() {
  Cache().clips.clear();
}

}  // namespace tw

/*
 * Keeps a voice's playback state in game time and mirrors it to an OpenAL source when one can be
 * had. Play resets the state and calls Sound, which fetches the source, binds the clip's buffer
 * and starts it. Update then advances the position by itself and does not ask OpenAL where it is.
 * Setters store their value first and send it if the source is live; EnsureSource sends the stored
 * values to a new source.
 */
#include "engine/audio/audio_source.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/core/engine.h"

namespace tw {

namespace {
constexpr float MAX_PITCH = 8.0f;

bool SourceIsLive(unsigned source, uint32_t generation) {
  AudioDevice& device = AudioDevice::I();
  return source && generation == device.Generation() && device.IsOpen();
}
}  // namespace

// The body runs before the members are destroyed, so the source is gone before this voice lets go
// of its clip and the buffer it was playing.
AudioSource::~AudioSource() {
  ReleaseSource();
}

unsigned AudioSource::EnsureSource() {
  AudioDevice& device = AudioDevice::I();
  if (source && sourceGeneration == device.Generation() && device.IsOpen()) return source;
  source = device.CreateSource();
  sourceGeneration = device.Generation();
  boundBuffer = 0;
  // No real gain is negative, so the next PushGain is sure to send.
  sentGain = -1.0f;
  if (source) {
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    PushGain();
  }
  return source;
}

void AudioSource::ReleaseSource() {
  AudioDevice::I().DeleteSource(source, sourceGeneration);
  source = 0;
  boundBuffer = 0;
}

void AudioSource::PushGain() {
  if (!SourceIsLive(source, sourceGeneration)) return;
  const float gain = volume * (output ? output->EffectiveVolume() : 1.0f);
  if (gain == sentGain) return;
  sentGain = gain;
  alSourcef(source, AL_GAIN, gain);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
  if (clip == value) return;
  Stop();
  clip = std::move(value);
}

void AudioSource::SetVolume(float value) {
  volume = std::clamp(value, 0.0f, 1.0f);
  PushGain();
}

void AudioSource::SetPitch(float value) {
  // Clamping would let a NaN through, so NaN and infinity become normal pitch instead.
  pitch = std::isfinite(value) ? std::clamp(value, 0.0f, MAX_PITCH) : 1.0f;
  if (SourceIsLive(source, sourceGeneration)) alSourcef(source, AL_PITCH, pitch);
}

void AudioSource::SetLoop(bool value) {
  loop = value;
  if (SourceIsLive(source, sourceGeneration)) alSourcei(source, AL_LOOPING, loop);
}

void AudioSource::SetOutput(std::shared_ptr<AudioMixerGroup> group) {
  output = std::move(group);
  PushGain();
}

void AudioSource::Play() {
  if (!clip) return;
  playing = true;
  paused = false;
  position = 0;
  Sound(0);
}

void AudioSource::Sound(double offset) {
  const unsigned s = EnsureSource();
  awaitingDevice = !s && AudioDevice::I().Held();
  if (!s) return;
  // OpenAL rejects a new buffer on a source that is playing or paused, so the source is stopped
  // first.
  alSourceStop(s);
  const unsigned b = clip->Buffer();
  if (b != boundBuffer) {
    alSourcei(s, AL_BUFFER, static_cast<ALint>(b));
    boundBuffer = b;
  }
  PushGain();
  alSourceRewind(s);
  if (offset > 0) alSourcef(s, AL_SEC_OFFSET, static_cast<float>(offset));
  if (b) alSourcePlay(s);
}

void AudioSource::Stop() {
  playing = false;
  paused = false;
  awaitingDevice = false;
  position = 0;
  if (SourceIsLive(source, sourceGeneration)) alSourceStop(source);
}

void AudioSource::Pause() {
  if (!playing || paused) return;
  paused = true;
  if (SourceIsLive(source, sourceGeneration)) alSourcePause(source);
}

void AudioSource::UnPause() {
  if (!playing || !paused) return;
  paused = false;
  if (SourceIsLive(source, sourceGeneration)) alSourcePlay(source);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
  // Mixer volumes may change at any time; the gain is only sent when it did.
  PushGain();
  if (!playing || paused || !clip) return;
  // The position kept counting while the device was held, so a voice started 2 seconds before the
  // release, at pitch 1, comes in about 2 seconds into its clip.
  if (awaitingDevice && !AudioDevice::I().Held()) Sound(position);
  position += Engine::I().GetTime().UnscaledDeltaTime() * pitch;
  // At 48000 Hz half a sample is about 0.00001 s, so 0.999995 s already ends a clip of one second.
  const double length = clip->Length();
  // Within half a sample of the end counts as the end (frame times add up inexactly).
  if (position + 0.5 / clip->SampleRate() < length) return;
  // A silent clip has length 0 and ends here even when looping, as fmod by 0 would make the
  // position NaN. Otherwise the overshoot is kept: 1.01 s in a one-second loop becomes 0.01.
  if (loop && length > 0) {
    position = std::fmod(position, length);
  } else {
    // The OpenAL source ends on its own; it is not cut here, since game frames may run
    // ahead of the audio clock.
    playing = false;
    position = 0;
  }
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  ReleaseSource();
}

}  // namespace tw

#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/component.h"

namespace tw {

class AudioClip;
class AudioMixerGroup;

// A voice: plays one clip at a time with its own volume, pitch and looping. Whether it is
// playing, and where, is tracked in unscaled game time (the audio clock does not follow the
// time scale), so the game behaves the same with and without an output device; the OpenAL
// source, when there is one, only makes it heard.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& Clip() const { return clip; }
  // A new clip stops what is playing.
  void SetClip(std::shared_ptr<AudioClip> value);

  float GetVolume() const { return volume; }
  void SetVolume(float value);  // clamped to [0, 1]
  float GetPitch() const { return pitch; }
  void SetPitch(float value);  // clamped to [0, 8]; 0 holds the sound still
  bool Loop() const { return loop; }
  void SetLoop(bool value);
  // Play the clip when the voice becomes enabled (it needs a clip by then).
  bool PlayOnAwake() const { return playOnAwake; }
  void SetPlayOnAwake(bool value) { playOnAwake = value; }
  const std::shared_ptr<AudioMixerGroup>& Output() const { return output; }
  void SetOutput(std::shared_ptr<AudioMixerGroup> group);

  // Starts the clip from the beginning, cutting off what was playing. Nothing without a clip.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool IsPlaying() const { return playing && !paused; }
  bool IsPaused() const { return playing && paused; }
  // Playback position in the clip, seconds.
  double Time() const { return position; }

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  unsigned EnsureSource();
  // Makes the clip heard from `offset` seconds in, when there is an output device.
  void Sound(double offset);
  void ReleaseSource();
  void PushGain();

  std::shared_ptr<AudioClip> clip;
  std::shared_ptr<AudioMixerGroup> output;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = true;
  bool playing = false;
  bool paused = false;
  double position = 0;
  // Started while the device was held: to be heard once it is released.
  bool awaitingDevice = false;
  unsigned source = 0;
  uint32_t sourceGeneration = 0;
  unsigned boundBuffer = 0;
  float sentGain = -1.0f;
};

}  // namespace tw

#pragma once

#include <memory>
#include <optional>

#include "common/services/audio/bgm_clip_database.h"
#include "common/services/audio/clip_database_setter.h"
#include "common/services/singleton_manager_base.h"
#include "engine/tween/tween.h"

namespace tw {

class AudioMixerGroup;
class AudioSource;

// Plays one looping music track with fades and pitch changes. Lives on the persistent
// object, so the music goes on across scene changes.
class BGMManager : public SingletonManagerBase<BGMManager>,
                   public IClipDatabaseSetter<BGMClipDatabase> {
 public:
  static constexpr const char* PREF_KEY_IS_BGM = "IS_BGM";
  static constexpr float DEFAULT_FADE_DURATION = 1.0f;

  // The values a scene sets on the manager (they are needed when it wakes).
  explicit BGMManager(BGMClipDatabase clipDatabase = {},
                      std::shared_ptr<AudioMixerGroup> mixer = {}, bool playOnAwake = true);

  // Starts a track from the beginning and fades it in. Nothing when the music is switched
  // off, the name is None or unknown, or that track is already the current one and its
  // voice is still running (even faded out).
  void Play(BGMClipName clipName, float fadeInDuration);
  // Fades out, then stops the voice.
  void Stop(float fadeOutDuration);
  // Fades to silence; the track keeps running.
  void FadeOut(float duration);
  // Fades back to the current track's default volume (nothing without a current track).
  void FadeIn(float duration);
  void Pause();
  void UnPause();
  void ChangePitch(float pitch);
  // Under 0.01 s the pitch is set at once.
  void FadePitch(float endValue, float duration);
  bool IsPlaying() const;
  void SetDatabase(BGMClipDatabase database) override;

  AudioSource* Voice() const { return audioSource; }
  const std::optional<BGMClipData>& CurrentClipData() const { return currentClipData; }
  const BGMClipDatabase& ClipDatabase() const { return clipDatabase; }
  // The volume fade in progress, if any.
  const TweenHandle& Tweener() const { return tweener; }

 protected:
  void OnAwake() override;

 private:
  void CompleteFade();

  std::shared_ptr<AudioMixerGroup> mixer;
  bool playOnAwake;
  BGMClipDatabase clipDatabase;
  AudioSource* audioSource = nullptr;
  std::optional<BGMClipData> currentClipData;
  TweenHandle tweener;  // the volume fade in progress
};

}  // namespace tw

/*
 * Drives one looping voice, created at wake, whose volume is moved by a single fade tween. Play,
 * Stop, FadeOut and FadeIn finish the running fade before they start their own, so two fades do
 * not pull on the volume together. Pitch changes are separate from this, and the music preference
 * is read only in Play.
 */
#include "common/services/audio/bgm_manager.h"

#include <cmath>

#include "common/services/prefs_manager.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_tweens.h"
#include "engine/core/log.h"
#include "engine/core/require.h"

namespace tw {

BGMManager::BGMManager(BGMClipDatabase clipDatabase, std::shared_ptr<AudioMixerGroup> mixer,
                       bool playOnAwake)
    : mixer(std::move(mixer)), playOnAwake(playOnAwake), clipDatabase(std::move(clipDatabase)) {}

void BGMManager::OnAwake() {
  audioSource = &Object().AddComponent<AudioSource>();
  audioSource->SetOutput(mixer);
  audioSource->SetLoop(true);
  audioSource->SetPlayOnAwake(playOnAwake);
  currentClipData.reset();
  if (!playOnAwake) return;
  if (!Require(!clipDatabase.clipDataList.empty(), "BGMが1つもありません")) return;
  Play(clipDatabase.clipDataList.front().name, DEFAULT_FADE_DURATION);
}

// Completing also runs the fade's callback, so a Stop that is still fading out stops the voice
// here, before a new track starts on it.
void BGMManager::CompleteFade() {
  if (tweener.IsActive()) tweener.Complete();
  tweener = {};
}

void BGMManager::Play(BGMClipName clipName, float fadeInDuration) {
  if (!audioSource) return;
  if (clipName == BGMClipName::None || !PrefsManager::GetBool(PREF_KEY_IS_BGM, true)) return;
  // A scene asking for the track that is already on does not restart it. A track ended by
  // Stop is no longer running, so asking for it again starts it anew.
  if (currentClipData && currentClipData->name == clipName &&
      (audioSource->IsPlaying() || audioSource->IsPaused())) {
    return;
  }
  CompleteFade();
  const BGMClipData* data = clipDatabase.Find(clipName);
  // An unknown name ends a running fade but leaves the current clip data as it was.
  if (!data) return;
  // Copied, so it stays valid when SetDatabase replaces the table.
  currentClipData = *data;
  audioSource->SetClip(data->clip);
  // Starts silent, so the fade rises from 0 to the entry's volume, such as 0.5.
  audioSource->SetVolume(0.0f);
  audioSource->Play();
  tweener = Tweens::Fade(*audioSource, data->defaultVolume, fadeInDuration).SetLink(*this);
}

void BGMManager::Stop(float fadeOutDuration) {
  if (!audioSource) return;
  CompleteFade();
  AudioSource* voice = audioSource;
  tweener = Tweens::Fade(*audioSource, 0.0f, fadeOutDuration).SetLink(*this).OnComplete([voice] {
    voice->Stop();
  });
}

void BGMManager::FadeOut(float duration) {
  if (!audioSource) return;
  CompleteFade();
  tweener = Tweens::Fade(*audioSource, 0.0f, duration);
}

void BGMManager::FadeIn(float duration) {
  if (!audioSource || !currentClipData) return;
  CompleteFade();
  tweener = Tweens::Fade(*audioSource, currentClipData->defaultVolume, duration);
}

void BGMManager::Pause() {
  if (audioSource) audioSource->Pause();
}

void BGMManager::UnPause() {
  if (audioSource) audioSource->UnPause();
}

void BGMManager::ChangePitch(float pitch) {
  if (audioSource) audioSource->SetPitch(pitch);
}

void BGMManager::FadePitch(float endValue, float duration) {
  if (!audioSource) return;
  if (std::abs(duration) < 0.01f) {
    audioSource->SetPitch(endValue);
    return;
  }
  Tweens::Pitch(*audioSource, endValue, duration);
}

bool BGMManager::IsPlaying() const {
  return audioSource && audioSource->IsPlaying();
}

void BGMManager::SetDatabase(BGMClipDatabase database) {
  // Counts from the next Play on; the current track keeps its own clip data, which FadeIn goes on
  // using.
  clipDatabase = std::move(database);
}

}  // namespace tw

/*
 * Sound effects share a fixed ring of voices, built once in OnAwake. Play first passes its gates
 * (None, the effects setting, FeedbackSilence), then asks GetPlayableAudioSourceIdx for a slot,
 * looks up the clip and starts it there. lastAudioSourceIdx carries the search position between
 * calls, so the choice rotates. Before OnAwake the ring is empty and Play does nothing.
 */
#include "common/services/audio/se_manager.h"

#include <fmt/core.h>

#include "common/services/feedback_silence.h"
#include "common/services/prefs_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace tw {

SEManager::SEManager(SEClipDatabase clipDatabase, std::shared_ptr<AudioMixerGroup> mixer,
                     int audioSourceNum)
    : mixer(std::move(mixer)),
      audioSourceNum(audioSourceNum),
      clipDatabase(std::move(clipDatabase)) {}

void SEManager::OnAwake() {
  if (audioSourceNum < 1) {
    Log::Error(fmt::format("SEManager: audioSourceNum {} leaves no voice for sound effects",
                           audioSourceNum));
  }
  // A negative count converted to size_t would be huge, so it is raised to 0 before reserving.
  audioSourceDataList.reserve(static_cast<size_t>(std::max(audioSourceNum, 0)));
  for (int i = 0; i < audioSourceNum; ++i) {
    AudioSource& voice = Object().AddComponent<AudioSource>();
    voice.SetPlayOnAwake(false);
    voice.SetOutput(mixer);
    audioSourceDataList.emplace_back(voice);
  }
}

int SEManager::GetPlayableAudioSourceIdx(int priority) {
  const int n = static_cast<int>(audioSourceDataList.size());
  if (n == 0) return -1;
  const int last = lastAudioSourceIdx;
  int chosen = -1;
  int lowerPriority = -1;
  for (int k = 1; k <= n; ++k) {
    // Starts just after the last choice and wraps: with 4 voices and last 3 the order is 0, 1, 2,
    // 3, so the last used voice comes last.
    const int i = (last + k) % n;
    const AudioSourceData& data = audioSourceDataList[static_cast<size_t>(i)];
    if (!data.Source().IsPlaying()) {
      chosen = i;
      break;
    }
    // Strictly lower, so a sound of equal priority is not picked here. The loop goes on, as an
    // idle voice further along still wins.
    if (lowerPriority < 0 && data.Priority < priority) lowerPriority = i;
  }
  if (chosen < 0) chosen = lowerPriority >= 0 ? lowerPriority : (last + 1) % n;
  lastAudioSourceIdx = chosen;
  return chosen;
}

void SEManager::Play(SEClipName clipName, std::optional<float> volume, int priority) {
  if (clipName == SEClipName::None || !PrefsManager::GetBool(PREF_KEY_IS_SE, true)) return;
  if (FeedbackSilence::Active()) return;
  const int idx = GetPlayableAudioSourceIdx(priority);
  if (idx < 0) return;
  const SEClipData* data = clipDatabase.Find(clipName);
  if (!data) return;
  AudioSourceData& voice = audioSourceDataList[static_cast<size_t>(idx)];
  voice.Priority = priority;
  voice.Source().SetClip(data->clip);
  voice.Source().SetVolume(volume ? *volume : data->defaultVolume);
  voice.Source().Play();
  played.OnNext(clipName);
}

void SEManager::Reset() {
  for (AudioSourceData& data : audioSourceDataList) {
    data.Source().Stop();
    data.Source().SetClip(nullptr);
    data.Source().SetVolume(0.5f);
    data.Priority = DEFAULT_PRIORITY;
  }
}

void SEManager::SetDatabase(SEClipDatabase database) {
  clipDatabase = std::move(database);
}

}  // namespace tw

#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "common/services/audio/clip_database_setter.h"
#include "common/services/audio/se_clip_database.h"
#include "common/services/singleton_manager_base.h"
#include "engine/reactive/subject.h"

namespace tw {

class AudioMixerGroup;
class AudioSource;

// Plays short sound effects on a small pool of voices, chosen by availability and priority.
class SEManager : public SingletonManagerBase<SEManager>,
                  public IClipDatabaseSetter<SEClipDatabase> {
 public:
  static constexpr const char* PREF_KEY_IS_SE = "IS_SE";
  static constexpr int DEFAULT_PRIORITY = 128;
  static constexpr int DEFAULT_AUDIO_SOURCE_NUM = 4;

  struct AudioSourceData {
    explicit AudioSourceData(AudioSource& source) : audioSource(&source) {}
    AudioSource& Source() const { return *audioSource; }
    // Priority of the sound the voice played last; kept after that sound has ended.
    int Priority = DEFAULT_PRIORITY;

   private:
    AudioSource* audioSource;
  };

  explicit SEManager(SEClipDatabase clipDatabase = {}, std::shared_ptr<AudioMixerGroup> mixer = {},
                     int audioSourceNum = DEFAULT_AUDIO_SOURCE_NUM);

  // Plays an effect on the voice GetPlayableAudioSourceIdx picks, at `volume` or the clip's
  // default volume. None and a switched-off effects setting do nothing (no voice is picked).
  void Play(SEClipName clipName, std::optional<float> volume = std::nullopt,
            int priority = DEFAULT_PRIORITY);
  // Every voice stopped and emptied, at volume 0.5 and priority 128.
  void Reset();
  void SetDatabase(SEClipDatabase database) override;

  // The next voice to use, after the one chosen last: the first idle one, else the first
  // playing one of lower priority, else the one right after the last choice. Remembers it.
  int GetPlayableAudioSourceIdx(int priority);

  const std::vector<AudioSourceData>& AudioSourceDataList() const { return audioSourceDataList; }
  int LastAudioSourceIdx() const { return lastAudioSourceIdx; }
  const SEClipDatabase& ClipDatabase() const { return clipDatabase; }
  // Each effect that started playing (for the trace output).
  Observable<SEClipName> OnPlayed() { return played.AsObservable(); }

 protected:
  void OnAwake() override;

 private:
  std::shared_ptr<AudioMixerGroup> mixer;
  int audioSourceNum;
  SEClipDatabase clipDatabase;
  std::vector<AudioSourceData> audioSourceDataList;
  int lastAudioSourceIdx = 0;
  Subject<SEClipName> played;
};

}  // namespace tw

#pragma once

#include <memory>
#include <vector>

#include "common/services/audio/bgm_clip_name.h"

namespace tw {

class AudioClip;

struct BGMClipData {
  BGMClipName name = BGMClipName::None;
  std::shared_ptr<AudioClip> clip;  // null when its file could not be read: plays silent
  float defaultVolume = 0.5f;
};

// The music clip table.
struct BGMClipDatabase {
  std::vector<BGMClipData> clipDataList;
  // First entry of that name, or null.
  const BGMClipData* Find(BGMClipName name) const;
};

}  // namespace tw

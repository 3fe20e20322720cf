#pragma once

#include <memory>
#include <vector>

#include "common/services/audio/se_clip_name.h"

namespace tw {

class AudioClip;

struct SEClipData {
  SEClipName name = SEClipName::None;
  std::shared_ptr<AudioClip> clip;  // null when its file could not be read: plays silent
  float defaultVolume = 0.5f;
};

// The sound-effect clip table.
struct SEClipDatabase {
  std::vector<SEClipData> clipDataList;
  // First entry of that name, or null.
  const SEClipData* Find(SEClipName name) const;
};

}  // namespace tw

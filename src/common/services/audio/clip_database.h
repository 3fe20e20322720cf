#pragma once

#include <memory>
#include <vector>

namespace tw {

class AudioClip;

// One entry of a clip table: a clip by name with the volume it plays at by default.
template <class TName>
struct ClipData {
  TName name = TName::None;
  std::shared_ptr<AudioClip> clip;  // null when its file could not be read: plays silent
  float defaultVolume = 0.5f;
};

// A clip table (music or sound effects), looked up by name.
template <class TName>
struct ClipDatabase {
  std::vector<ClipData<TName>> clipDataList;
  // First entry of that name, or null.
  const ClipData<TName>* Find(TName name) const {
    for (const auto& d : clipDataList) {
      if (d.name == name) return &d;
    }
    return nullptr;
  }
};

}  // namespace tw

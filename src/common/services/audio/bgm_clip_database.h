#pragma once

#include "common/services/audio/bgm_clip_name.h"
#include "common/services/audio/clip_database.h"

namespace tw {

// The music clip table.
using BGMClipData = ClipData<BGMClipName>;
using BGMClipDatabase = ClipDatabase<BGMClipName>;

}  // namespace tw

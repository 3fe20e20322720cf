#pragma once

#include "common/services/audio/clip_database.h"
#include "common/services/audio/se_clip_name.h"

namespace tw {

// The sound-effect clip table.
using SEClipData = ClipData<SEClipName>;
using SEClipDatabase = ClipDatabase<SEClipName>;

}  // namespace tw

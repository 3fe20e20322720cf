#pragma once

#include "game/blocks/stage_block_controller.h"

namespace tw {

// A plain cell: it rises into view and stands in its cell. Look and flags come from the
// template, whose parts are switched meshes and decorations that keep turning whether or not
// they are enabled, so a retry may keep it active.
class NormalBlockController final : public StageBlockController {
 public:
  bool StaysActiveWhenRebuilt() const override { return true; }
};

}  // namespace tw

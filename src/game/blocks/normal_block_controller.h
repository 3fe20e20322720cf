#pragma once

#include "game/blocks/stage_block_controller.h"

namespace tw {

// A plain cell: it rises into view and stands in its cell. Look and flags come from the
// template.
class NormalBlockController final : public StageBlockController {};

}  // namespace tw

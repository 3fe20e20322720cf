/*
 * Finds a block's optional roles by dynamic_cast and caches them, nulls included; `known` rather
 * than the pointers stops a roleless block being cast again.
 */
#include "game/model/block_base_controller.h"

#include "game/model/cutter_target_pos_pair.h"
#include "game/model/i_custom_action_block.h"
#include "game/model/i_fusionable.h"

namespace tw {

void BlockBaseController::LearnRoles() const {
  auto* self = const_cast<BlockBaseController*>(this);
  roles.customAction = dynamic_cast<ICustomActionBlock*>(self);
  roles.cutter = dynamic_cast<ICutterBlock*>(self);
  roles.fusionable = dynamic_cast<IFusionable*>(self);
  roles.known = true;
}

}  // namespace tw

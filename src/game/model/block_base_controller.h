#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "game/model/block_data.h"
#include "game/stage_data/grid_pos.h"

namespace tw {

// Base of every cell object of a stage and of the player cube.
class BlockBaseController : public Component {
 public:
  // Puts a (possibly pooled) block into the state a freshly built stage needs.
  virtual void Initialize(GridPos pos) = 0;
  // Brings the block into view after `delay` seconds; `onComplete` may be empty.
  virtual void Show(float delay, std::function<void()> onComplete) = 0;
  virtual void Hide(float delay) = 0;
  // Whether a stage built again may take this block, pooled, as it is instead of
  // deactivating and reactivating it first. Only for kinds that this would leave exactly as
  // they were: no routines of their own, and no part reacting to being enabled but the
  // renderers that Initialize switches off anyway.
  virtual bool StaysActiveWhenRebuilt() const { return false; }

  bool IsCollision() const { return blockData.IsCollision; }
  bool NeedBottom() const { return blockData.NeedBottom; }

  // Authored on the template.
  void SetBlockData(const BlockData& data) { blockData = data; }
  const BlockData& GetBlockData() const { return blockData; }

 protected:
  BlockData blockData;
};

}  // namespace tw

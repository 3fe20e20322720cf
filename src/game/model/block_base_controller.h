#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "game/model/block_data.h"
#include "game/stage_data/grid_pos.h"

namespace tw {

class ICustomActionBlock;
class ICutterBlock;
class IFusionable;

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

  // What the rules ask of a block beyond this base, which its kind implements itself: null
  // when it is not one. Looked up once per block (a pooled block serves every retry), not
  // once per build, which would cast through each object's components for a whole stage.
  ICustomActionBlock* AsCustomAction() const { return Roles().customAction; }
  ICutterBlock* AsCutter() const { return Roles().cutter; }
  IFusionable* AsFusionable() const { return Roles().fusionable; }

  bool IsCollision() const { return blockData.IsCollision; }
  bool NeedBottom() const { return blockData.NeedBottom; }

  // Authored on the template.
  void SetBlockData(const BlockData& data) { blockData = data; }
  const BlockData& GetBlockData() const { return blockData; }

 protected:
  BlockData blockData;

 private:
  struct KnownRoles {
    ICustomActionBlock* customAction = nullptr;
    ICutterBlock* cutter = nullptr;
    IFusionable* fusionable = nullptr;
    bool known = false;
  };
  const KnownRoles& Roles() const {
    if (!roles.known) LearnRoles();
    return roles;
  }
  void LearnRoles() const;

  mutable KnownRoles roles;
};

}  // namespace tw

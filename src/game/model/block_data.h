#pragma once

namespace tw {

// Per-template flags; authored, never changed while a stage runs.
struct BlockData {
  // Solid: the player cannot tip into it and comes to rest on it.
  bool IsCollision = false;
  // In the lowest authored layer the stage builder puts a bottom piece under it.
  bool NeedBottom = false;
};

}  // namespace tw

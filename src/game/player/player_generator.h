#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/stage_data/grid_pos.h"

namespace tw {

class PlayerBlockController;
class SceneObject;
class Transform;

// Keeps the one player cube of the game scene: made on the first stage, reused after.
class PlayerGenerator : public Component {
 public:
  // Builds the cube's object tree under `parent` and returns its controller.
  using PlayerPrefab = std::function<PlayerBlockController&(Transform& parent)>;

  PlayerGenerator(PlayerPrefab playerPrefab, Transform* playerParent);

  // The cube at `pos`, unrotated, at scale 1 and active; made from the template the first
  // time. Nothing (and an error log) without a template.
  PlayerBlockController* CreatePlayer(GridPos pos);
  // Hides the cube; the object stays for the next stage.
  void DestroyPlayer();

  PlayerBlockController* CachedPlayer() const { return cachedPlayer.Get(); }
  // Where the cube lives; nothing when the authored parent is gone.
  Transform* PlayerParent() const;

 private:
  PlayerPrefab playerPrefab;
  Ref<SceneObject> playerParent;
  Ref<PlayerBlockController> cachedPlayer;
};

}  // namespace tw

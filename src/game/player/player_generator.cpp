/*
 * Builds the player cube through the template on the first CreatePlayer and returns that same
 * object on later calls with its pose reset. DestroyPlayer merely deactivates it, which is why
 * CreatePlayer has to activate it again.
 */
#include "game/player/player_generator.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "game/player/player_block_controller.h"

namespace tw {

// The parent is held through its scene object, so PlayerParent can answer null once that object is
// gone.
PlayerGenerator::PlayerGenerator(PlayerPrefab playerPrefab, Transform* playerParent)
    : playerPrefab(std::move(playerPrefab)),
      playerParent(playerParent ? &playerParent->Object() : nullptr) {}

Transform* PlayerGenerator::PlayerParent() const {
  SceneObject* parent = playerParent.Get();
  return parent ? &parent->GetTransform() : nullptr;
}

PlayerBlockController* PlayerGenerator::CreatePlayer(GridPos pos) {
  if (PlayerBlockController* player = cachedPlayer.Get()) {
    Transform& t = player->GetTransform();
    t.SetPosition(glm::vec3(pos));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
    player->Object().SetActive(true);
    return player;
  }
  Transform* parent = PlayerParent();
  if (!playerPrefab || !parent) {
    Log::Error("playerPrefabまたはplayerParentがありません");
    return nullptr;
  }
  PlayerBlockController& player = playerPrefab(*parent);
  Transform& t = player.GetTransform();
  // The parent is settled before the world position and rotation are written, so attaching the
  // cube cannot shift its final pose.
  if (t.Parent() != parent) t.SetParent(parent, false);
  t.SetPosition(glm::vec3(pos));
  t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  cachedPlayer = Ref<PlayerBlockController>(&player);
  return &player;
}

void PlayerGenerator::DestroyPlayer() {
  if (PlayerBlockController* player = cachedPlayer.Get()) player->Object().SetActive(false);
}

}  // namespace tw

/*
 * Prepares the player cube for a stage through the generator found on its own object, and runs the
 * clear animation. OnClear hangs the body's cubes under a shared pivot, so a single sequence on
 * the pivot moves one or two cubes as a unit, and its completion gives them back to their usual
 * parent. The generator reference is shared through a static, so the load handler and the
 * completion callback reach it without a manager instance.
 */
#include "game/player/player_manager.h"

#include <optional>
#include <vector>

#include "common/services/audio/se_manager.h"
#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/model/small_list.h"
#include "game/player/player_block_controller.h"
#include "game/player/player_generator.h"
#include "game/stage_data/stage_data.h"
#include "game/state/game_state_handler.h"

namespace tw {

namespace {

Ref<PlayerGenerator>& StoredGenerator() {
  static Ref<PlayerGenerator> generator;
  return generator;
}

void PlaySE(SEClipName clip) {
  if (SEManager* se = SEManager::I()) se->Play(clip, std::nullopt, SEManager::DEFAULT_PRIORITY);
}

}  // namespace

PlayerGenerator* PlayerManager::Generator() {
  return StoredGenerator().Get();
}

void PlayerManager::Awake() {
  StoredGenerator() = Ref<PlayerGenerator>(GetComponent<PlayerGenerator>());
  if (!Generator()) Log::Error("PlayerGeneratorが見つかりません");
  // Any load hides the cube at once, also one that then finds no stage.
  GameStateHandler::OnLoadEvent()
      .Subscribe([] {
        if (PlayerGenerator* g = Generator()) g->DestroyPlayer();
      })
      .AddTo(*this);
}

// Initialize runs after the generator has placed the cube, so a reused cube loses its fused,
// killed and visible state from the last stage. It stays invisible until Show.
PlayerBlockController* PlayerManager::CreatePlayer(const StageData& stageData) {
  PlayerGenerator* generator = Generator();
  if (!Require(generator, "PlayerGeneratorが見つかりません")) return nullptr;
  generator->DestroyPlayer();
  PlayerBlockController* player = generator->CreatePlayer(stageData.SpawnPos);
  if (player) player->Initialize(stageData.SpawnPos);
  return player;
}

Transform& PlayerManager::CachedTmpParent() {
  if (SceneObject* existing = cachedTmpParent.Get()) return existing->GetTransform();
  SceneObject& created = SceneObject::Create(CENTER_PARENT_NAME, &GetTransform());
  cachedTmpParent = Ref<SceneObject>(&created);
  return created.GetTransform();
}

void PlayerManager::OnClear() {
  const PlayerModel* model = ModelProvider::PlayerModel();
  if (!model) return;
  // References are kept instead of pointers because the completion callback reads them 0.82 s
  // later, when a cube may be gone.
  SmallList<Ref<SceneObject>, 2> bodies;
  glm::vec3 center(0.0f);
  for (BlockBaseController* cube : model->GetPlayerList()) {
    if (!cube) continue;
    bodies.push_back(Ref<SceneObject>(&cube->Object()));
    center += cube->GetTransform().Position();
  }
  // Also guards the division below. Cubes at (2, 1, 3) and (2, 2, 3) give the centre (2, 1.5, 3).
  if (bodies.empty()) return;
  center /= static_cast<float>(bodies.size());

  Transform& pivot = CachedTmpParent();
  // The pivot still has the squashed scale and lowered position of an earlier clear. It must be
  // reset before the cubes are attached, since they keep their world pose and would otherwise be
  // distorted by a later reset.
  pivot.SetPosition(center);
  pivot.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  pivot.SetLocalScale(glm::vec3(1.0f));
  for (auto& body : bodies) body->GetTransform().SetParent(&pivot, true);

  clearSequence.Kill();
  // After a 0.1 s wait the rise takes 0.6 s and the drop starts at 0.7 s. The relative moves of
  // 0.4 up and 1.9 down leave the pivot 1.5 below its start.
  Sequence s = Sequence::Create();
  s.AppendInterval(0.1)
      .AppendCallback([] { PlaySE(SEClipName::GOAL_PLAYER_UP); })
      .Append(Tweens::Rotate(pivot, glm::vec3(0.0f, 360.0f, 0.0f), 0.6, RotateMode::FastBeyond360)
                  .SetRelative()
                  .SetEase(Ease::OutQuart))
      .Join(Tweens::MoveY(pivot, 0.4f, 0.6).SetRelative().SetEase(Ease::OutQuart))
      .Join(Tweens::Scale(pivot, glm::vec3(0.6f, 1.25f, 0.6f), 0.6).SetEase(Ease::OutQuart))
      .AppendCallback([] { PlaySE(SEClipName::GOAL_PLAYER_DOWN); })
      .Append(Tweens::MoveY(pivot, -1.9f, 0.12).SetRelative())
      .Join(Tweens::Scale(pivot, glm::vec3(1.0f, 0.5f, 1.0f), 0.12));
  clearSequence = s.Handle();
  clearSequence.SetLink(*this).OnComplete([bodies] {
    PlayerGenerator* generator = Generator();
    Transform* home = generator ? generator->PlayerParent() : nullptr;
    for (const auto& body : bodies) {
      SceneObject* object = body.Get();
      if (!object) continue;
      // Leaving the pivot keeps the next clear's reset from moving this cube. It takes the
      // squashed scale along, which CreatePlayer sets back to 1 on reuse.
      if (home) object->GetTransform().SetParent(home, true);
      object->SetActive(false);
    }
  });
}

}  // namespace tw

#include "app/game_scene_builder.h"

#include "app/game_content.h"
#include "app/game_hud_builder.h"
#include "app/templates/block_templates.h"
#include "common/kit/bg_gradation_controller.h"
#include "common/services/audio/bgm_focus_pauser.h"
#include "common/services/audio/bgm_manager.h"
#include "common/services/audio/se_manager.h"
#include "common/services/json_save_manager.h"
#include "common/services/localization/localize_manager.h"
#include "common/services/scene_search.h"
#include "common/services/singleton_manager_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/scene/euler.h"
#include "engine/scene/scene_object.h"
#include "game/flow/camera_mover.h"
#include "game/flow/game_loader.h"
#include "game/flow/game_quiter.h"
#include "game/flow/game_scene.h"
#include "game/flow/pad_action_listener.h"
#include "game/flow/prev_next_stage_listener.h"
#include "game/flow/resume_controller.h"
#include "game/flow/retry_listener.h"
#include "game/flow/see_through_controller.h"
#include "game/flow/stage_bg_gradation.h"
#include "game/input/answer_listener.h"
#include "game/input/answer_player.h"
#include "game/input/input_controller.h"
#include "game/input/input_router.h"
#include "game/input/undo_event_handler.h"
#include "game/player/player_generator.h"
#include "game/player/player_manager.h"
#include "game/stage/stage_creator.h"
#include "game/stage/stage_manager.h"
#include "game/stage/stage_shower.h"
#include "game/stage/stage_unit_factory.h"
#include "game/turn/player_action_executor.h"
#include "game/turn/player_fusioner.h"
#include "game/turn/player_gravitier.h"
#include "game/turn/player_rotator.h"

namespace tw {

namespace {

Camera& MakeCamera(glm::vec4 top, glm::vec4 bottom, Transform* parent = nullptr) {
  SceneObject& o = SceneObject::Create("Main Camera", parent);
  Camera& camera = o.AddComponent<Camera>();
  camera.backgroundTop = top;
  camera.backgroundBottom = bottom;
  return camera;
}

// The game's camera rig: CameraMover drops the rig onto each stage and the drag area turns
// it about the vertical; the camera looks down at the rig from a fixed angle, so turning the
// rig swings the view round the stage.
constexpr float CAMERA_PITCH = 30.0f;
constexpr float CAMERA_YAW = 45.0f;
constexpr float CAMERA_DISTANCE = 40.0f;

Transform& MakeCameraRig() {
  SceneObject& rig = SceneObject::Create("CameraRig");
  Camera& camera =
      MakeCamera({0.55f, 0.78f, 0.86f, 1}, {0.96f, 0.92f, 0.84f, 1}, &rig.GetTransform());
  Transform& t = camera.GetTransform();
  t.SetLocalRotation(EulerToQuat({CAMERA_PITCH, CAMERA_YAW, 0.0f}));
  t.SetLocalPosition(t.LocalRotation() * glm::vec3(0.0f, 0.0f, -CAMERA_DISTANCE));
  camera.Object().AddComponent<BgGradationController>(&camera);
  camera.Object().AddComponent<StageBgGradation>();
  rig.AddComponent<CameraMover>();
  rig.AddComponent<SeeThroughController>(&camera);
  return rig.GetTransform();
}

}  // namespace

void EnsureSingletonManagerObject() {
  if (FindInLoadedScenes<SingletonManagerObject>()) return;
  SceneObject& o = SceneObject::Create("SingletonManagerObject");
  o.AddComponent<SingletonManagerObject>();
  // First on the object: the language is applied before any other start of the first scene.
  o.AddComponent<LocalizeManager>();
  const std::shared_ptr<const GameContent>& content = GameContent::Current();
  o.AddComponent<BGMManager>(content ? content->clips.bgm : BGMClipDatabase{});
  o.AddComponent<BGMFocusPauser>();
  o.AddComponent<PadActionListener>();
  o.AddComponent<SEManager>(content ? content->clips.se : SEClipDatabase{});
  o.AddComponent<JsonSaveManager>();
}

void BuildGameScene(Scene&) {
  EnsureSingletonManagerObject();
  const std::shared_ptr<const GameContent>& content = GameContent::Current();
  if (!content) Log::Error("ステージデータがありません");

  // Input and undo first: the history is emptied before a new stage is built.
  SceneObject& input = SceneObject::Create("Input");
  input.AddComponent<InputController>();
  input.AddComponent<InputRouter>();
  SceneObject::Create("UndoEventHandler").AddComponent<UndoEventHandler>();

  // Stage: builder, pools, display and the parents the objects go under.
  SceneObject& stageObject = SceneObject::Create("StageManager");
  Transform& stageRoot = stageObject.GetTransform();
  Transform& blockParent = SceneObject::Create("BlockParent", &stageRoot).GetTransform();
  Transform& bottomParent = SceneObject::Create("BottomBlockParent", &stageRoot).GetTransform();
  Transform& effectParent = SceneObject::Create("EffectParent", &stageRoot).GetTransform();
  auto& factory = stageObject.AddComponent<StageUnitFactory>(MakeBlockPrefabDataHolder(),
                                                             MakeBottomBlockPrefabDataHolder(),
                                                             MakeStageEffectPrefabDataHolder());
  stageObject.AddComponent<StageCreator>(&factory, &blockParent, &bottomParent, &effectParent);
  auto& shower = stageObject.AddComponent<StageShower>();

  // Player: the manager sits above the object that parents the cube; that object carries
  // the turn steps. It hears a load before the loader does, so the cube it hides for the
  // load is not hidden again after the stage has placed it.
  SceneObject& playerManagerObject = SceneObject::Create("PlayerManager");
  SceneObject& playerParent =
      SceneObject::Create("PlayerParent", &playerManagerObject.GetTransform());
  playerManagerObject.AddComponent<PlayerGenerator>(MakePlayerPrefab(),
                                                    &playerParent.GetTransform());
  auto& playerManager = playerManagerObject.AddComponent<PlayerManager>();
  playerParent.AddComponent<PlayerRotator>();
  playerParent.AddComponent<PlayerGravitier>();
  playerParent.AddComponent<PlayerFusioner>();
  playerParent.AddComponent<PlayerActionExecutor>();
  stageObject.AddComponent<StageManager>(&shower, &playerManager);

  Transform& cameraRig = MakeCameraRig();
  BuildGameHud(cameraRig, input);

  // Leaving and restarting: the quitter after a clear, the retry key, and in development
  // mode stage stepping and solution playback.
  SceneObject& flow = SceneObject::Create("StageFlow");
  flow.AddComponent<GameQuiter>(content ? content->stages : nullptr);
  flow.AddComponent<RetryListener>();
  flow.AddComponent<PrevNextStageListener>();
  flow.AddComponent<AnswerListener>();
  flow.AddComponent<AnswerPlayer>();
  // After the input and the HUD: play has begun for them when a record is restored.
  flow.AddComponent<ResumeController>(content ? content->stages : nullptr);

  // The scene controller last: a load can start only once everything above listens.
  SceneObject& sceneObject = SceneObject::Create("GameScene");
  auto& loader = sceneObject.AddComponent<GameLoader>(content ? content->stages : nullptr,
                                                      content ? content->colors : nullptr);
  sceneObject.AddComponent<GameScene>(&loader);
}

}  // namespace tw

/*
 * Points the camera at the middle of each stage as it is initialised, sizes the view to the stage
 * and takes over its background colours.
 */
#include "app/stage_camera_controller.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/flow/game_state_handler.h"
#include "game/stage_data/stage_data.h"

namespace tw {

void StageCameraController::Awake() {
  GameStateHandler::OnInitializeEvent()
      .Subscribe([this](const StageData& stageData) { Frame(stageData); })
      .AddTo(*this);
}

void StageCameraController::Frame(const StageData& stageData) {
  Camera* camera = GetComponent<Camera>();
  if (!camera) return;
  // Without colour data the camera keeps the background it had.
  if (stageData.ColorData) {
    camera->backgroundTop = stageData.ColorData->BgTopColor;
    camera->backgroundBottom = stageData.ColorData->BgBottomColor;
  }
  const float m = static_cast<float>(stageData.GetExpandNum());
  const glm::vec3 size(stageData.Size);
  // The centre of the authored cells, in grid coordinates.
  const glm::vec3 centre = glm::vec3(m) + (size - glm::vec3(1.0f)) * 0.5f;
  const float extent = std::max({size.x, size.z, size.y});
  // A longest side of 5 gives 4.5 + 1.5 = 6, plus the stage's own CameraSize.
  camera->orthographicSize = 0.9f * extent + 1.5f + stageData.CameraSize;
  Transform& t = GetTransform();
  t.SetEulerAngles({PITCH, YAW, 0.0f});
  // Rotation() must be read after the angles are set, since the camera backs off along its rotated
  // z axis.
  t.SetPosition(centre + stageData.CameraOffset - t.Rotation() * glm::vec3(0, 0, DISTANCE));
}

}  // namespace tw

/*
 * Sets up the gallery's scene in code: services, camera, event system and canvas, then the
 * KitScene object, whose start hook only writes a log line.
 */
#include "app/kit/kit_scene.h"

#include "app/game_scene_builder.h"
#include "app/kit/kit_gallery.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace tw {

void KitScene::OnStartScene() {
  Log::Info("Kit: the widget gallery");
}

void BuildKitScene(Scene&) {
  // The services the widgets use: the language, the sounds, the save file.
  EnsureSingletonManagerObject();
  Camera& camera = SceneObject::Create("Main Camera").AddComponent<Camera>();
  camera.backgroundTop = {0.80f, 0.88f, 0.96f, 1.0f};
  camera.backgroundBottom = {0.97f, 0.94f, 0.88f, 1.0f};
  SceneObject::Create("EventSystem").AddComponent<EventSystem>();
  SceneObject& canvas = SceneObject::Create("KitCanvas");
  canvas.AddComponent<Canvas>();
  // The Canvas component is added first, so the gallery's parts have a canvas above them from the
  // moment they are made.
  BuildKitGallery(canvas.GetTransform());
  SceneObject::Create("KitScene").AddComponent<KitScene>();
}

}  // namespace tw

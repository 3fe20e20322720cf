#pragma once

namespace tw {

class Scene;

// The game scene as authored: the loader and scene controller, the stage manager with its
// builder, pools and parents, the player manager and the object that carries the turn
// steps, input, undo, the camera, and (once per process) the persistent services.
void BuildGameScene(Scene& scene);
// The persistent object with the music, sound-effect and save-file services, made only if
// none exists yet.
void EnsureSingletonManagerObject();

}  // namespace tw

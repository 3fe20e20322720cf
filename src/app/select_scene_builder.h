#pragma once

namespace tw {

class Scene;

// The stage-select scene as authored: the camera rig over the floor and the group picker's
// block unit, and the canvas with the group picker and the stage map.
void BuildSelectScene(Scene& scene);

}  // namespace tw

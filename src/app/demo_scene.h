#pragma once

namespace tw {

class Scene;

// A few lit cubes that tip, spin and bob on the gradient: the program's first screen until
// the game's own scenes replace it.
void BuildDemoScene(Scene& scene);

}  // namespace tw

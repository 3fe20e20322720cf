#pragma once

namespace tw {

class Scene;

// A few lit cubes that tip, spin and bob on the gradient (the "Demo" scene).
void BuildDemoScene(Scene& scene);

}  // namespace tw

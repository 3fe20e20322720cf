#pragma once

namespace tw {

class Scene;

// The title scene as authored: the swaying camera over group 4's colours with a few pale
// blocks drifting in front of it, the logo, "tap to start", the menu button and the menu
// template, and the scene controller.
void BuildTitleScene(Scene& scene);

}  // namespace tw

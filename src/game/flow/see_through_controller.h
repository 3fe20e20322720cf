#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/stage_data/grid_pos.h"

namespace tw {

class Camera;
class SeeThroughFader;

// Keeps the player's body in sight: every stage block between the camera and a body cube is
// drawn see-through (its edges stay) while it hides the cube, and solid again once it no
// longer does. "Between" is along the camera's line of sight through the cube's centre, so
// it holds while the body tips, falls, rises and plays its clear.
class SeeThroughController : public Component {
 public:
  explicit SeeThroughController(Camera* camera);

  // The cells of a grid of `gridSize` that the line from `from` toward the camera passes
  // through, nearest first, leaving out the cell of `from` itself. A line through an edge or
  // a corner of cells passes into the cell beyond, not the ones it only touches.
  static std::vector<GridPos> CellsBetween(glm::vec3 from, glm::vec3 towardCamera,
                                           GridPos gridSize);
  // The same, appended to `out`.
  static void AppendCellsBetween(glm::vec3 from, glm::vec3 towardCamera, GridPos gridSize,
                                 std::vector<GridPos>& out);

  // The blocks drawn see-through now, in the order they were found.
  std::vector<SceneObject*> SeeThroughBlocks() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Clear();

  Ref<Camera> camera;
  std::vector<Ref<SeeThroughFader>> faded;
  // Reused each frame.
  std::vector<Ref<SeeThroughFader>> wanted;
  std::vector<GridPos> cells;
};

}  // namespace tw

#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "game/model/small_list.h"
#include "game/stage_data/grid_pos.h"

namespace tw {

// Positions of the player body after a step: the player cube and, when fused, its partner.
struct BodyPos {
  GridPos OriginalPlayerPos{0};
  OptionalGridPos FusionedPlayerPos;
  bool operator==(const BodyPos&) const = default;
};

// The body cubes, player cube first.
using BodyPosList = SmallList<GridPos, 2>;
// Cells a tip passes through: at most three per cube.
using PassPosList = SmallList<GridPos, 6>;

// Whether and how the player body tips a quarter turn over a bottom edge. Stateless; reads
// the grid and the body through ModelProvider.
class RotateModel {
 public:
  // For the body where the player model has it now.
  bool CanRotate(GridPos direction) const;
  // The point on the pivot cube's bottom front edge; nothing when no cube can be the pivot.
  std::optional<glm::vec3> GetRotatePoint(GridPos direction, GridPos originPlayerPos,
                                          OptionalGridPos fusionedPlayerPos) const;
  // The direction turned +90 degrees about the vertical.
  static GridPos GetRotateAxis(GridPos direction);
  // Body positions after the tip; nothing when no cube can be the pivot.
  std::optional<BodyPos> GetRotatePos(GridPos direction, GridPos originPlayerPos,
                                      OptionalGridPos fusionedPlayerPos) const;

  // Parts of the rule, open for the rotation step and for tests.
  static BodyPosList GetPlayerPosList(GridPos originPlayerPos, OptionalGridPos fusionedPlayerPos);
  // Cubes that stand on something and have a free cell in front, in body order.
  BodyPosList GetRotatablePointList(GridPos direction, GridPos originPlayerPos,
                                    OptionalGridPos fusionedPlayerPos) const;
  // One cube turned about the edge through `point` along `axis`.
  static GridPos GetRotatedPos(GridPos originPos, glm::vec3 point, GridPos axis);
  // Cells that must be free for the tip (empty when nothing can be the pivot).
  PassPosList GetPassPos(GridPos direction, GridPos originPlayerPos,
                         OptionalGridPos fusionedPlayerPos) const;

 private:
  static bool IsCollision(const GridPos& pos);
};

}  // namespace tw

/*
 * Works out how a body of one or two cubes tips a quarter turn over a bottom edge, and whether it
 * has room to. The cubes that can carry the tip are gathered first, one of them is picked as
 * pivot, and its bottom front edge becomes the turning point. The landing cells and the cells
 * swept on the way both follow from that point. Only CanRotate reads the body from the player
 * model; the other steps take the positions as arguments, so they can be asked about any body.
 */
#include "game/model/rotate_model.h"

#include <cmath>
#include <utility>

#include "common/kit/vector_extensions.h"
#include "game/model/direction.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/model/stage_model.h"

namespace tw {

namespace {

// Furthest forward first, then lowest.
int PivotKey(const GridPos& c, const GridPos& direction) {
  // One cell forward weighs 2 and one cell of height weighs 1. For direction (1, 0, 0), (2, 1, 0)
  // has key -3 and (3, 2, 0) has key -4, so the forward cube wins although it is higher; the
  // smallest key is the pivot.
  return c.y - 2 * (direction.x * c.x + direction.z * c.z);
}

std::optional<GridPos> PivotCube(const BodyPosList& candidates, const GridPos& direction) {
  if (candidates.empty()) return std::nullopt;
  // Stable: on equal keys the earlier cube of the body stays first.
  GridPos best = candidates[0];
  for (size_t i = 1; i < candidates.size(); ++i) {
    if (PivotKey(candidates[i], direction) < PivotKey(best, direction)) best = candidates[i];
  }
  return best;
}

glm::vec3 PointOf(const GridPos& pivot, const GridPos& direction) {
  // Half a cell forward and half a cell down from the centre: pivot (2, 1, 0) tipping towards +x
  // gives (2.5, 0.5, 0).
  return {static_cast<float>(pivot.x) + 0.5f * static_cast<float>(direction.x),
          static_cast<float>(pivot.y) - 0.5f,
          static_cast<float>(pivot.z) + 0.5f * static_cast<float>(direction.z)};
}

}  // namespace

bool RotateModel::IsCollision(const GridPos& pos) {
  const StageModel* stage = ModelProvider::StageModel();
  return stage && stage->IsCollision(pos);
}

BodyPosList RotateModel::GetPlayerPosList(GridPos originPlayerPos,
                                          OptionalGridPos fusionedPlayerPos) {
  BodyPosList list;
  list.push_back(originPlayerPos);
  if (fusionedPlayerPos) list.push_back(*fusionedPlayerPos);
  return list;
}

BodyPosList RotateModel::GetRotatablePointList(GridPos direction, GridPos originPlayerPos,
                                               OptionalGridPos fusionedPlayerPos) const {
  BodyPosList candidates;
  // Only the four moves tip the body; anything else is no move at all.
  if (!Direction::IsMove(direction)) return candidates;
  const StageModel* stage = ModelProvider::StageModel();
  const BodyPosList body = GetPlayerPosList(originPlayerPos, fusionedPlayerPos);
  for (const GridPos& c : body) {
    const GridPos below = c + Direction::Down;
    // Any block holds a cube up for tipping, solid or not; so does the other body cube.
    const bool standing = (stage && stage->ExistsBlock(below)) || below == originPlayerPos ||
                          (fusionedPlayerPos && below == *fusionedPlayerPos);
    // The body's own cells do not count as collisions, so a rear cube can be the pivot when the
    // front one hangs over a gap. In a stacked body the upper cube stands on the lower one, so it
    // can still be the pivot when a block stops only the lower one, and the body climbs.
    if (standing && !IsCollision(c + direction)) candidates.push_back(c);
  }
  return candidates;
}

std::optional<glm::vec3> RotateModel::GetRotatePoint(GridPos direction, GridPos originPlayerPos,
                                                     OptionalGridPos fusionedPlayerPos) const {
  auto pivot =
      PivotCube(GetRotatablePointList(direction, originPlayerPos, fusionedPlayerPos), direction);
  if (!pivot) return std::nullopt;
  return PointOf(*pivot, direction);
}

GridPos RotateModel::GetRotateAxis(GridPos direction) {
  // A positive quarter turn about this axis carries up onto `direction`: for (1, 0, 0) the axis is
  // (0, 0, -1).
  return {direction.z, 0, -direction.x};
}

GridPos RotateModel::GetRotatedPos(GridPos originPos, glm::vec3 point, GridPos axis) {
  const glm::vec3 c(originPos);
  glm::vec3 p = point;
  // The turn happens in the plane through the cube's centre.
  if (axis.x != 0) {
    // The point came from the pivot cube, and a partner beside it lies in another plane. Taking
    // the cube's own coordinate here leaves `v` with no part along the axis.
    p.x = c.x;
  } else if (axis.z != 0) {
    p.z = c.z;
  }
  const glm::vec3 v = c - p;
  const glm::vec3 a(axis);
  // Rotation formula for exactly 90 degrees, which needs an axis of length one. Cube (2, 2, 0)
  // about (2.5, 0.5, 0) with axis (0, 0, -1): `v` is (-0.5, 1.5, 0), `turned` is (1.5, 0.5, 0),
  // and the cube lands on (4, 1, 0).
  const glm::vec3 turned = glm::cross(a, v) + a * glm::dot(a, v);
  return VectorExtensions::RoundToInt(p + turned);
}

// Does not look at the swept cells, so a result does not mean the tip has room; CanRotate answers
// that.
std::optional<BodyPos> RotateModel::GetRotatePos(GridPos direction, GridPos originPlayerPos,
                                                 OptionalGridPos fusionedPlayerPos) const {
  auto point = GetRotatePoint(direction, originPlayerPos, fusionedPlayerPos);
  if (!point) return std::nullopt;
  const GridPos axis = GetRotateAxis(direction);
  BodyPos result;
  result.OriginalPlayerPos = GetRotatedPos(originPlayerPos, *point, axis);
  if (fusionedPlayerPos) result.FusionedPlayerPos = GetRotatedPos(*fusionedPlayerPos, *point, axis);
  return result;
}

PassPosList RotateModel::GetPassPos(GridPos direction, GridPos originPlayerPos,
                                    OptionalGridPos fusionedPlayerPos) const {
  PassPosList cells;
  auto point = GetRotatePoint(direction, originPlayerPos, fusionedPlayerPos);
  if (!point) return cells;
  const GridPos axis = GetRotateAxis(direction);
  for (const GridPos& c : GetPlayerPosList(originPlayerPos, fusionedPlayerPos)) {
    const GridPos r = GetRotatedPos(c, *point, axis);
    cells.push_back(r);
    const GridPos d = r - c;
    const double distance = std::sqrt(static_cast<double>(d.x * d.x + d.y * d.y + d.z * d.z));
    // A cube that moves to a neighbouring cell (distance 1) adds only its landing cell.
    if (distance <= 1.01) continue;
    // The far cube of a two-cube body swings through the cells over its path.
    if (r.y - c.y >= 1) {
      // Rising: (2, 1, 0) to (4, 2, 0) also needs (2, 2, 0) and (3, 2, 0).
      cells.push_back(c + Direction::Up);
      cells.push_back(c + Direction::Up + direction);
    } else {
      // Falling: (2, 2, 0) to (4, 1, 0) also needs (4, 2, 0) and (3, 2, 0).
      cells.push_back(r + Direction::Up);
      cells.push_back(r + Direction::Up - direction);
    }
  }
  return cells;
}

bool RotateModel::CanRotate(GridPos direction) const {
  const PlayerModel* player = ModelProvider::PlayerModel();
  if (!player) return false;
  const PassPosList cells =
      GetPassPos(direction, player->OriginalPlayerPos(), player->FusionedPlayerPos());
  // No cells means no pivot was found, which must not be read as a free path.
  if (cells.empty()) return false;
  for (const GridPos& cell : cells) {
    if (IsCollision(cell)) return false;
  }
  return true;
}

}  // namespace tw

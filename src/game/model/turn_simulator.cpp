#include "game/model/turn_simulator.h"

#include <cmath>

#include "game/model/direction.h"

namespace tw {

namespace {

// Furthest forward first, then lowest: the same order the rotation rule sorts by.
int PivotKey(const GridPos& c, const GridPos& direction) {
  return c.y - 2 * (direction.x * c.x + direction.z * c.z);
}

bool IsFaceNeighbour(const GridPos& a, const GridPos& b) {
  const GridPos d = a - b;
  return std::abs(d.x) + std::abs(d.y) + std::abs(d.z) == 1;
}

bool IsFallOut(const BodyPosList& list) {
  for (const GridPos& p : list) {
    if (p.y < 1) return true;
  }
  return false;
}

}  // namespace

const char* TurnOutcomeName(TurnOutcome outcome) {
  switch (outcome) {
    case TurnOutcome::Refused:
      return "refused";
    case TurnOutcome::Moved:
      return "moved";
    case TurnOutcome::Dead:
      return "dead";
    case TurnOutcome::Cleared:
      return "cleared";
  }
  return "?";
}

bool TurnSimulator::IsBodyCell(const PuzzleState& state, const GridPos& pos) const {
  return pos == state.player || (state.fused && pos == state.fusion);
}

bool TurnSimulator::IsPlatform(const PuzzleState& state, const GridPos& pos) const {
  if (state.liftUsed == 0) return false;
  const auto& lifts = stage.Lifts();
  for (std::size_t i = 0; i < lifts.size(); ++i) {
    if (state.IsLiftUsed(i) && pos == lifts[i] + Direction::Up) return true;
  }
  return false;
}

bool TurnSimulator::ExistsBlock(const PuzzleState& state, const GridPos& pos) const {
  if (stage.At(pos) != BlockType::Empty) return true;
  // The fusion block is a cell of the grid only while it is not part of the body.
  if (stage.FusionStart() && !state.fused && pos == state.fusion) return true;
  return IsPlatform(state, pos);
}

bool TurnSimulator::IsCollision(const PuzzleState& state, const GridPos& pos) const {
  if (IsBodyCell(state, pos)) return false;
  const BlockType type = stage.At(pos);
  if (type != BlockType::Empty) return PuzzleStage::IsSolid(type);
  // The fusion block and a risen platform are both solid.
  return ExistsBlock(state, pos);
}

std::optional<BodyPos> TurnSimulator::Rotate(const PuzzleState& state, GridPos direction) const {
  if (!Direction::IsMove(direction)) return std::nullopt;
  const OptionalGridPos partner = state.Partner();
  const BodyPosList body = RotateModel::GetPlayerPosList(state.player, partner);

  // The pivot cube: among the cubes that stand on something and have a free cell in front,
  // the first by key, body order breaking ties.
  std::optional<GridPos> pivot;
  for (const GridPos& c : body) {
    const GridPos below = c + Direction::Down;
    const bool standing = ExistsBlock(state, below) || IsBodyCell(state, below);
    if (!standing || IsCollision(state, c + direction)) continue;
    if (!pivot || PivotKey(c, direction) < PivotKey(*pivot, direction)) pivot = c;
  }
  if (!pivot) return std::nullopt;
  const glm::vec3 point{static_cast<float>(pivot->x) + 0.5f * static_cast<float>(direction.x),
                        static_cast<float>(pivot->y) - 0.5f,
                        static_cast<float>(pivot->z) + 0.5f * static_cast<float>(direction.z)};
  const GridPos axis = RotateModel::GetRotateAxis(direction);

  BodyPos result;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const GridPos c = body[i];
    const GridPos r = RotateModel::GetRotatedPos(c, point, axis);
    if (IsCollision(state, r)) return std::nullopt;
    const GridPos d = r - c;
    if (d.x * d.x + d.y * d.y + d.z * d.z > 1) {
      // The far cube of a two-cube body swings through the cells over its path.
      const GridPos a = r.y - c.y >= 1 ? c + Direction::Up : r + Direction::Up;
      const GridPos b =
          r.y - c.y >= 1 ? c + Direction::Up + direction : r + Direction::Up - direction;
      if (IsCollision(state, a) || IsCollision(state, b)) return std::nullopt;
    }
    if (i == 0) {
      result.OriginalPlayerPos = r;
    } else {
      result.FusionedPlayerPos = r;
    }
  }
  return result;
}

int TurnSimulator::FallCount(const PuzzleState& state) const {
  BodyPosList list = RotateModel::GetPlayerPosList(state.player, state.Partner());
  int count = 0;
  while (!IsFallOut(list)) {
    // The collision test leaves out the body's cells where it stands before the fall.
    for (const GridPos& p : list) {
      if (IsCollision(state, p + Direction::Down)) return count;
    }
    for (GridPos& p : list) p += Direction::Down;
    ++count;
  }
  return count;
}

bool TurnSimulator::CanFusion(const PuzzleState& state, bool isSecondCheck) const {
  if (state.fused || !stage.FusionStart()) return false;
  if (!IsFaceNeighbour(state.player, state.fusion)) return false;
  if (!isSecondCheck) return true;
  // A cutter whose two cells are the cube and the block keeps them apart.
  for (const PuzzleStage::Cutter& cutter : stage.Cutters()) {
    bool between = true;
    for (const GridPos& target : cutter.targets) {
      if (target != state.player && target != state.fusion) between = false;
    }
    if (between) return false;
  }
  return true;
}

void TurnSimulator::CustomActions(PuzzleState& state, TurnEvents& events) const {
  // Every block decides on the models as they stand when the actions start: the ones that
  // change the models (a cut, a lift) only do so at the end of their animations, and a
  // raised blade's lowering ends before any of those.
  const PuzzleState before = state;
  const BodyPosList body = RotateModel::GetPlayerPosList(before.player, before.Partner());
  auto onBody = [&](const GridPos& p) { return IsBodyCell(before, p); };
  // The cutter's partner cell is the fusion block's cell when the player is alone; on a
  // stage without one the fusion model answers (0, 0, 0).
  const GridPos cutterPartner = before.fused || stage.FusionStart() ? before.fusion : GridPos(0);
  bool dead = false;
  bool cleared = false;

  for (const PuzzleStage::Action& action : stage.Actions()) {
    const uint32_t bit = 1u << action.index;
    switch (action.kind) {
      case PuzzleStage::ActionKind::Cutter: {
        if (before.IsCutterUp(action.index)) events.cuttersLowered |= bit;
        bool covered = true;
        for (const GridPos& target : stage.Cutters()[action.index].targets) {
          if (target != before.player && target != cutterPartner) covered = false;
        }
        if (covered) {
          events.cuttersRaised |= bit;
          if (before.fused) events.cut = true;
        }
        break;
      }
      case PuzzleStage::ActionKind::Lift: {
        const GridPos liftable = stage.Lifts()[action.index] + Direction::Up;
        if (!onBody(liftable)) break;
        bool free = true;
        for (const GridPos& p : body) {
          const GridPos up = p + Direction::Up;
          if (ExistsBlock(before, up) && !onBody(up)) free = false;
        }
        if (free) events.liftsRisen |= bit;
        break;
      }
      case PuzzleStage::ActionKind::Spine:
        if (onBody(stage.Spines()[action.index] + Direction::Up)) {
          events.spined = true;
          dead = true;
        }
        break;
      case PuzzleStage::ActionKind::Goal: {
        if (!before.fused) break;
        const GridPos goalUp = stage.Goals()[action.index] + Direction::Up;
        const GridPos& o = before.player;
        const GridPos& f = before.fusion;
        const bool upright = (o == goalUp && f.x == o.x && f.z == o.z) ||
                             (f == goalUp && o.x == goalUp.x && o.z == goalUp.z);
        if (upright) {
          events.reachedGoal = true;
          cleared = true;
        }
        break;
      }
    }
  }

  state.cutterUp = events.cuttersRaised;
  // The split leaves the fusion block in the grid where the partner is.
  if (events.cut) state.fused = false;
  for (std::size_t i = 0; i < stage.Lifts().size(); ++i) {
    if (!((events.liftsRisen >> i) & 1u)) continue;
    state.liftUsed |= 1u << i;
    // Each lift reads the body when its animation ends: the first one that finds a cube
    // on its cell raises the whole body; the others only leave their platform up. A fusion
    // block cut off the body on its way up rides up with the platform it stands on.
    const GridPos liftable = stage.Lifts()[i] + Direction::Up;
    if (state.player == liftable || (state.fused && state.fusion == liftable)) {
      state.player += Direction::Up;
      if (state.fused) state.fusion += Direction::Up;
    } else if (before.fused && !state.fused && state.fusion == liftable) {
      state.fusion += Direction::Up;
    }
  }
  events.conflict = events.cut && events.liftsRisen != 0;
  if (dead) state.status = PuzzleState::Status::Dead;
  if (cleared && !dead) state.status = PuzzleState::Status::Cleared;
}

TurnResult TurnSimulator::Play(const PuzzleState& state, GridPos direction) const {
  TurnResult result;
  result.state = state;
  // Moves are admitted only while the game is playing.
  if (state.status != PuzzleState::Status::Playing) return result;
  const std::optional<BodyPos> tipped = Rotate(state, direction);
  if (!tipped) return result;

  PuzzleState& s = result.state;
  TurnEvents& events = result.events;
  s.player = tipped->OriginalPlayerPos;
  if (tipped->FusionedPlayerPos) s.fusion = *tipped->FusionedPlayerPos;

  events.fallDistance = FallCount(s);
  s.player.y -= events.fallDistance;
  if (s.fused) s.fusion.y -= events.fallDistance;
  if (IsFallOut(RotateModel::GetPlayerPosList(s.player, s.Partner()))) {
    events.fellOut = true;
    s.status = PuzzleState::Status::Dead;
  }

  if (CanFusion(s, false)) {
    s.fused = true;
    events.fusedAfterGravity = true;
  }

  // A fall-out does not cut the turn short: the blocks still act on the fallen body.
  const PuzzleState::Status afterGravity = s.status;
  CustomActions(s, events);
  if (afterGravity == PuzzleState::Status::Dead) s.status = PuzzleState::Status::Dead;

  if (CanFusion(s, true)) {
    s.fused = true;
    events.fusedAfterActions = true;
  }

  switch (s.status) {
    case PuzzleState::Status::Playing:
      result.outcome = TurnOutcome::Moved;
      break;
    case PuzzleState::Status::Dead:
      result.outcome = TurnOutcome::Dead;
      break;
    case PuzzleState::Status::Cleared:
      result.outcome = TurnOutcome::Cleared;
      break;
  }
  return result;
}

}  // namespace tw

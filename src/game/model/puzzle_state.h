#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/model/cutter_target_pos_pair.h"
#include "game/stage_data/block_rotation.h"
#include "game/stage_data/block_type.h"
#include "game/stage_data/block_type_grid.h"
#include "game/stage_data/grid_pos.h"
#include "game/stage_data/stage_data.h"

namespace tw {

// The fixed part of a stage as the rules see it, without scene objects: the grid of block
// kinds and the blocks that react in a turn, each list in grid scan order (y, z, x).
// The stage's fusion block moves, so its starting cell reads as empty here; the turn
// simulator puts it wherever the puzzle state says it is.
class PuzzleStage {
 public:
  // Where the cutter template's blade marker sits on an unturned cutter, relative to the
  // block's pivot: half a cell towards +x, so the second target cell is the +x neighbour
  // of the cell above. A cell's rotation entry turns it with the block.
  static constexpr glm::vec3 CUTTER_MARKER_OFFSET{0.5f, 0.0f, 0.0f};
  // The state keeps one bit per cutter and per lift.
  static constexpr std::size_t MAX_CUTTERS = 32;
  static constexpr std::size_t MAX_LIFTS = 32;

  struct Cutter {
    GridPos pos{0};
    CutterTargetPosPair targets{GridPos(0), GridPos(0)};
  };
  // A block that acts at the custom-action moment, in the stage model's dispatch order.
  enum class ActionKind { Cutter, Lift, Spine, Goal };
  struct Action {
    ActionKind kind;
    std::size_t index;  // into cutters, lifts, spines or goals
  };

  // From an initialised definition (grid coordinates). Nothing, with `error` set, when the
  // stage has more cutters or lifts than a state can hold.
  static std::optional<PuzzleStage> FromStageData(const StageData& initialized, std::string& error);
  // From a grid of kinds, the spawn cell and the rotation entries (all in grid coordinates).
  static std::optional<PuzzleStage> FromGrid(const BlockTypeGrid& grid, GridPos spawnPos,
                                             const std::vector<BlockRotation>& rotations,
                                             std::string& error);

  GridPos Size() const { return size; }
  GridPos SpawnPos() const { return spawnPos; }
  // The kind standing at `pos`; Empty outside the grid and at the fusion block's start.
  BlockType At(const GridPos& pos) const { return blocks.At(pos - blocksOrigin); }
  // Whether a block of this kind holds the body up and stops a tip.
  static bool IsSolid(BlockType type);

  // The fusion block that can fuse (the first in scan order); nothing on a stage without.
  const std::optional<GridPos>& FusionStart() const { return fusionStart; }
  const std::vector<Cutter>& Cutters() const { return cutters; }
  const std::vector<GridPos>& Lifts() const { return lifts; }
  const std::vector<GridPos>& Spines() const { return spines; }
  const std::vector<GridPos>& Goals() const { return goals; }
  const std::vector<Action>& Actions() const { return actions; }

  // Second target cell of a cutter at `pos` turned by `angle` (Euler degrees).
  static CutterTargetPosPair CutterTargets(GridPos pos, const glm::vec3& angle);

 private:
  PuzzleStage() = default;

  // Only the box of cells that hold blocks, placed at `blocksOrigin`: an initialised stage's
  // empty margin is most of its volume, and a copy of it would cost that much at every start.
  BlockTypeGrid blocks;
  GridPos blocksOrigin{0};
  GridPos size{0};
  GridPos spawnPos{0};
  std::optional<GridPos> fusionStart;
  std::vector<Cutter> cutters;
  std::vector<GridPos> lifts;
  std::vector<GridPos> spines;
  std::vector<GridPos> goals;
  std::vector<Action> actions;
};

// Everything a turn can change, which is what an undo step would restore: where the body
// is, where the fusion block is, and the state of each cutter and lift.
struct PuzzleState {
  enum class Status : uint8_t { Playing, Dead, Cleared };

  GridPos player{0};
  // The fusion block: the fused partner's cell while fused, its grid cell otherwise.
  // Meaningless on a stage without one.
  GridPos fusion{0};
  bool fused = false;
  uint32_t cutterUp = 0;  // bit i: cutter i has its blade raised
  uint32_t liftUsed = 0;  // bit i: lift i has risen; its platform is a block above it
  Status status = Status::Playing;

  // The state a stage starts in.
  static PuzzleState Initial(const PuzzleStage& stage);

  bool IsCutterUp(std::size_t i) const { return (cutterUp >> i) & 1u; }
  bool IsLiftUsed(std::size_t i) const { return (liftUsed >> i) & 1u; }
  OptionalGridPos Partner() const { return fused ? OptionalGridPos(fusion) : std::nullopt; }

  bool operator==(const PuzzleState&) const = default;
  std::size_t Hash() const;
};

const char* PuzzleStatusName(PuzzleState::Status status);

}  // namespace tw

template <>
struct std::hash<tw::PuzzleState> {
  std::size_t operator()(const tw::PuzzleState& s) const noexcept { return s.Hash(); }
};

#pragma once

#include <cstdint>
#include <optional>

namespace tw {

// The kind of a grid cell. The values are sparse and stored in stage files: never renumber.
enum class BlockType : int32_t {
  Empty = 0,
  FusionBlock = 10,
  NormalBlock = 100,
  NormalBlock2 = 101,
  CutterBlock = 200,
  LiftBlock = 300,
  SpineBlock = 400,
  DiffBallBlock = 1000,
  CubeFrameBlock = 1010,
  CubeFrameBlock2 = 1011,
  RailCornerBlock = 1020,
  RailEdgeBlock = 1021,
  GoalBlock = 9000,
};

// The kind of a stored value, or nothing when no kind has that value.
std::optional<BlockType> BlockTypeFromInt(int value);
const char* BlockTypeName(BlockType type);

// The piece placed under the lowest layer of blocks.
enum class BottomBlockType : int32_t {
  None = 0,
  Shadow = 10,
};
std::optional<BottomBlockType> BottomBlockTypeFromInt(int value);

// The ambient effect placed at the stage centre.
enum class StageEffectType : int32_t {
  None = 0,
  Soda = 10,
};
std::optional<StageEffectType> StageEffectTypeFromInt(int value);

}  // namespace tw

/*
 * Turns stored numbers into kinds, refusing those no kind has, and gives block kinds a name for
 * messages. The three conversions work alike: the number is cast first and the switch then decides
 * whether it is a kind.
 */
#include "game/stage_data/block_type.h"

namespace tw {

// The enum has a fixed 32-bit underlying type, so casting an unknown number is well defined. 101
// gives NormalBlock2, 102 gives nothing. A new kind needs a case here, or stages that store it
// will not read.
std::optional<BlockType> BlockTypeFromInt(int value) {
  switch (static_cast<BlockType>(value)) {
    case BlockType::Empty:
    case BlockType::FusionBlock:
    case BlockType::NormalBlock:
    case BlockType::NormalBlock2:
    case BlockType::CutterBlock:
    case BlockType::LiftBlock:
    case BlockType::SpineBlock:
    case BlockType::DiffBallBlock:
    case BlockType::CubeFrameBlock:
    case BlockType::CubeFrameBlock2:
    case BlockType::RailCornerBlock:
    case BlockType::RailEdgeBlock:
    case BlockType::GoalBlock:
      return static_cast<BlockType>(value);
  }
  return std::nullopt;
}

// The result is a string literal, never null and not to be freed. "Unknown" is left for a value
// cast from a number without a kind.
const char* BlockTypeName(BlockType type) {
  switch (type) {
    case BlockType::Empty:
      return "Empty";
    case BlockType::FusionBlock:
      return "FusionBlock";
    case BlockType::NormalBlock:
      return "NormalBlock";
    case BlockType::NormalBlock2:
      return "NormalBlock2";
    case BlockType::CutterBlock:
      return "CutterBlock";
    case BlockType::LiftBlock:
      return "LiftBlock";
    case BlockType::SpineBlock:
      return "SpineBlock";
    case BlockType::DiffBallBlock:
      return "DiffBallBlock";
    case BlockType::CubeFrameBlock:
      return "CubeFrameBlock";
    case BlockType::CubeFrameBlock2:
      return "CubeFrameBlock2";
    case BlockType::RailCornerBlock:
      return "RailCornerBlock";
    case BlockType::RailEdgeBlock:
      return "RailEdgeBlock";
    case BlockType::GoalBlock:
      return "GoalBlock";
  }
  return "Unknown";
}

// 0 gives None, which is a valid choice and differs from the empty result for an unknown number.
std::optional<BottomBlockType> BottomBlockTypeFromInt(int value) {
  switch (static_cast<BottomBlockType>(value)) {
    case BottomBlockType::None:
    case BottomBlockType::Shadow:
      return static_cast<BottomBlockType>(value);
  }
  return std::nullopt;
}

std::optional<StageEffectType> StageEffectTypeFromInt(int value) {
  switch (static_cast<StageEffectType>(value)) {
    case StageEffectType::None:
    case StageEffectType::Soda:
      return static_cast<StageEffectType>(value);
  }
  return std::nullopt;
}

}  // namespace tw

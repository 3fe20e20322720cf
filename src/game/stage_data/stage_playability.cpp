/*
 * Gathers the reasons a stage cannot be played, as text in a fixed order: spawn cell, fusion
 * block, goal block, stored solution. The checks do not stop at the first failure, and an empty
 * result does not prove that AnswerInputs solves the stage.
 */
#include "game/stage_data/stage_playability.h"

#include <algorithm>

#include <fmt/format.h>

namespace tw {

std::vector<std::string> UnplayableReasons(const StageData& s) {
  std::vector<std::string> reasons;
  const std::string spawn = fmt::format("({}, {}, {})", s.SpawnPos.x, s.SpawnPos.y, s.SpawnPos.z);
  bool inside = true;
  // Expects authored coordinates, so call this before Initialize, which adds the margin to
  // SpawnPos.
  for (int axis = 0; axis < 3; ++axis) {
    inside = inside && s.SpawnPos[axis] >= 0 && s.SpawnPos[axis] < s.Size[axis];
  }
  const auto cells = static_cast<size_t>(s.Size.x) * s.Size.y * s.Size.z;
  if (!inside) {
    reasons.push_back(fmt::format("SpawnPos {} lies outside Size ({}, {}, {})", spawn, s.Size.x,
                                  s.Size.y, s.Size.z));
  } else if (s.BlockList.size() == cells) {
    // The matching cell count keeps this index inside BlockList; on a mismatch the spawn cell's
    // kind is not checked.
    const BlockType at = s.BlockList[static_cast<size_t>(
        s.BlockListIndex(s.SpawnPos.x, s.SpawnPos.y, s.SpawnPos.z))];
    if (at != BlockType::Empty) {
      reasons.push_back(fmt::format("SpawnPos {} holds a {}", spawn, BlockTypeName(at)));
    }
  }
  auto has = [&](BlockType kind) {
    return std::find(s.BlockList.begin(), s.BlockList.end(), kind) != s.BlockList.end();
  };
  if (!has(BlockType::FusionBlock)) reasons.emplace_back("BlockList has no FusionBlock");
  if (!has(BlockType::GoalBlock)) reasons.emplace_back("BlockList has no GoalBlock");
  if (s.AnswerInputs.empty()) reasons.emplace_back("AnswerInputs is empty: no stored solution");
  return reasons;
}

}  // namespace tw

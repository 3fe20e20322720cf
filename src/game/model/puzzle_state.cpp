#include "game/model/puzzle_state.h"

#include <fmt/format.h>

#include "common/kit/vector_extensions.h"
#include "engine/scene/euler.h"

namespace tw {

bool PuzzleStage::IsSolid(BlockType type) {
  // Every kind the rules depend on is solid (ground, the fusion block, cutter, lift, spine,
  // goal). The purely visual kinds take their flags from their templates; they are counted
  // as solid here and stages meant for the solver leave them out.
  return type != BlockType::Empty;
}

CutterTargetPosPair PuzzleStage::CutterTargets(GridPos pos, const glm::vec3& angle) {
  const GridPos above = pos + GridPos(0, 1, 0);
  const glm::vec3 marker = EulerToQuat(angle) * CUTTER_MARKER_OFFSET;
  return {above, above + VectorExtensions::RoundToInt(marker * 2.0f)};
}

std::optional<PuzzleStage> PuzzleStage::FromStageData(const StageData& initialized,
                                                      std::string& error) {
  if (!initialized.BlockTypes) {
    error = fmt::format("stage {} is not initialized", initialized.idSet.ToString());
    return std::nullopt;
  }
  return FromGrid(*initialized.BlockTypes, initialized.SpawnPos, initialized.BlockRotationList,
                  error);
}

std::optional<PuzzleStage> PuzzleStage::FromGrid(const BlockTypeGrid& grid, GridPos spawnPos,
                                                 const std::vector<BlockRotation>& rotations,
                                                 std::string& error) {
  PuzzleStage stage;
  stage.spawnPos = spawnPos;
  stage.size = grid.Size();
  stage.blocksOrigin = grid.UsedMin();
  const GridPos extent = glm::max(grid.UsedMax() - grid.UsedMin(), GridPos{0});
  stage.blocks = BlockTypeGrid(extent.x, extent.y, extent.z);
  grid.ForEachFilled([&](const GridPos& p, BlockType type) {
    switch (type) {
      case BlockType::FusionBlock:
        // Only the first fusion block in scan order ever fuses, and its cell reads as empty;
        // later ones stay put.
        if (!stage.fusionStart) {
          stage.fusionStart = p;
          return;
        }
        break;
      case BlockType::CutterBlock: {
        glm::vec3 angle{0.0f};
        // The first entry for a cell wins.
        for (const BlockRotation& r : rotations) {
          if (r.Pos == p) {
            angle = r.Angle;
            break;
          }
        }
        stage.actions.push_back({ActionKind::Cutter, stage.cutters.size()});
        stage.cutters.push_back({p, CutterTargets(p, angle)});
        break;
      }
      case BlockType::LiftBlock:
        stage.actions.push_back({ActionKind::Lift, stage.lifts.size()});
        stage.lifts.push_back(p);
        break;
      case BlockType::SpineBlock:
        stage.actions.push_back({ActionKind::Spine, stage.spines.size()});
        stage.spines.push_back(p);
        break;
      case BlockType::GoalBlock:
        stage.actions.push_back({ActionKind::Goal, stage.goals.size()});
        stage.goals.push_back(p);
        break;
      default:
        break;
    }
    stage.blocks.Set(p - stage.blocksOrigin, type);
  });
  if (stage.cutters.size() > MAX_CUTTERS) {
    error = fmt::format("{} cutters, at most {} are supported", stage.cutters.size(), MAX_CUTTERS);
    return std::nullopt;
  }
  if (stage.lifts.size() > MAX_LIFTS) {
    error = fmt::format("{} lifts, at most {} are supported", stage.lifts.size(), MAX_LIFTS);
    return std::nullopt;
  }
  return stage;
}

PuzzleState PuzzleState::Initial(const PuzzleStage& stage) {
  PuzzleState state;
  state.player = stage.SpawnPos();
  if (stage.FusionStart()) state.fusion = *stage.FusionStart();
  return state;
}

std::size_t PuzzleState::Hash() const {
  // Stage grids are small: ten bits per coordinate keep positions apart.
  auto pack = [](const GridPos& p) {
    return (static_cast<uint64_t>(p.x & 0x3ff) << 20) | (static_cast<uint64_t>(p.y & 0x3ff) << 10) |
           static_cast<uint64_t>(p.z & 0x3ff);
  };
  uint64_t h = pack(player) | (pack(fusion) << 30) | (static_cast<uint64_t>(fused) << 60) |
               (static_cast<uint64_t>(status) << 61);
  h ^= (static_cast<uint64_t>(cutterUp) * 0x9E3779B97F4A7C15ull) ^
       (static_cast<uint64_t>(liftUsed) * 0xC2B2AE3D27D4EB4Full);
  h ^= h >> 29;
  return static_cast<std::size_t>(h);
}

const char* PuzzleStatusName(PuzzleState::Status status) {
  switch (status) {
    case PuzzleState::Status::Playing:
      return "playing";
    case PuzzleState::Status::Dead:
      return "dead";
    case PuzzleState::Status::Cleared:
      return "cleared";
  }
  return "?";
}

}  // namespace tw

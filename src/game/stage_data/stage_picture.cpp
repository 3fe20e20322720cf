/*
 * Turns a stage drawn as characters into a StageData. ParseStagePicture first checks that the
 * layers form a full box, then reads each character through ReadStagePictureCell and stores the
 * cells in BlockList order. ToStageData copies the kinds across and has Rotations list the turned
 * blocks at the grid positions they will have once StageData::Initialize has added its margin.
 */
#include "game/stage_data/stage_picture.h"

#include <fmt/format.h>

namespace tw {

namespace {

// The side and the angle come from the same step, so the blade drawn and the target cell cannot
// disagree.
StagePictureCell Cutter(GridPos side) {
  return {.type = BlockType::CutterBlock, .cutterSide = side, .angle = CutterAngleTowards(side)};
}

}  // namespace

std::optional<StagePictureCell> ReadStagePictureCell(char c) {
  switch (c) {
    case '.':
      return StagePictureCell{};
    case 'P':
      // The type stays Empty, so the start cell enters BlockList as an empty cell.
      return StagePictureCell{.isSpawn = true};
    case '#':
      return StagePictureCell{.type = BlockType::NormalBlock};
    case '=':
      return StagePictureCell{.type = BlockType::NormalBlock2};
    case 'F':
      return StagePictureCell{.type = BlockType::FusionBlock};
    case 'G':
      return StagePictureCell{.type = BlockType::GoalBlock};
    case 'S':
      return StagePictureCell{.type = BlockType::SpineBlock};
    case 'L':
      return StagePictureCell{.type = BlockType::LiftBlock};
    case 'o':
      return StagePictureCell{.type = BlockType::DiffBallBlock};
    case 'x':
      return StagePictureCell{.type = BlockType::CubeFrameBlock};
    case 'X':
      return StagePictureCell{.type = BlockType::CubeFrameBlock2};
    case '+':
      return StagePictureCell{.type = BlockType::RailCornerBlock};
    case '|':
      return StagePictureCell{.type = BlockType::RailEdgeBlock};
    case '-':
      // A rail edge runs along z unturned.
      return StagePictureCell{.type = BlockType::RailEdgeBlock, .angle = {0.0f, 90.0f, 0.0f}};
    case '>':
      return Cutter({1, 0, 0});
    case '<':
      return Cutter({-1, 0, 0});
    case 'v':
      return Cutter({0, 0, 1});
    case '^':
      return Cutter({0, 0, -1});
    default:
      return std::nullopt;
  }
}

glm::vec3 CutterAngleTowards(GridPos side) {
  // A positive turn about y takes +x towards -z.
  if (side == GridPos(0, 0, -1)) return {0.0f, 90.0f, 0.0f};
  if (side == GridPos(-1, 0, 0)) return {0.0f, 180.0f, 0.0f};
  if (side == GridPos(0, 0, 1)) return {0.0f, 270.0f, 0.0f};
  // Covers +x, the unturned direction, and also any step other than the three unit steps above.
  return glm::vec3(0.0f);
}

std::vector<std::string> StagePictureRows(std::string_view layer) {
  // Starts with one row, so an empty text gives one empty row. A trailing newline adds an empty
  // last row: "ab\n" gives "ab" and "", which ParseStagePicture refuses because the lengths
  // differ.
  std::vector<std::string> rows(1);
  for (char c : layer) {
    if (c == '\n') {
      rows.emplace_back();
    } else {
      rows.back() += c;
    }
  }
  return rows;
}

std::vector<BlockRotation> StagePicture::Rotations(int margin) const {
  std::vector<BlockRotation> rotations;
  // Two passes over the same cells put the cutters ahead of the other turned blocks, each pass in
  // BlockList order.
  for (bool cutters : {true, false}) {
    for (int y = 0; y < size.y; ++y) {
      for (int z = 0; z < size.z; ++z) {
        for (int x = 0; x < size.x; ++x) {
          const StagePictureCell& cell = At({x, y, z});
          if ((cell.type == BlockType::CutterBlock) != cutters) continue;
          if (cell.angle != glm::vec3(0.0f)) {
            // The margin is added on all three axes: cell (1, 0, 2) with margin 3 becomes (4, 3,
            // 5).
            rotations.push_back({GridPos(x, y, z) + margin, cell.angle});
          }
        }
      }
    }
  }
  return rotations;
}

StageData StagePicture::ToStageData() const {
  StageData stage;
  stage.Size = size;
  stage.SpawnPos = spawnPos;
  stage.BlockList.reserve(cells.size());
  for (const StagePictureCell& cell : cells) stage.BlockList.push_back(cell.type);
  // Must follow the filling of BlockList, because GetExpandNum counts its fusion blocks; one
  // fusion block gives margin 3. Initialize shifts the cells by the same number, so changing the
  // count of fusion blocks afterwards would leave these entries on the wrong cells. SpawnPos stays
  // in authored coordinates since Initialize moves it itself.
  stage.BlockRotationList = Rotations(stage.GetExpandNum());
  return stage;
}

std::optional<StagePicture> ParseStagePicture(const std::vector<std::vector<std::string>>& layers,
                                              std::string& error) {
  if (layers.empty()) {
    error = "layers missing";
    return std::nullopt;
  }
  StagePicture picture;
  const int sizeY = static_cast<int>(layers.size());
  int sizeZ = -1;
  int sizeX = -1;
  for (int y = 0; y < sizeY; ++y) {
    const std::vector<std::string>& rows = layers[static_cast<size_t>(y)];
    if (rows.empty()) {
      error = fmt::format("layer {} is empty", y);
      return std::nullopt;
    }
    // -1 means not known yet: layer 0 sets the row count and its first row sets the width for the
    // whole picture.
    if (sizeZ < 0) sizeZ = static_cast<int>(rows.size());
    if (static_cast<int>(rows.size()) != sizeZ) {
      error = fmt::format("layer {} has {} rows, layer 0 has {}", y, rows.size(), sizeZ);
      return std::nullopt;
    }
    for (int z = 0; z < sizeZ; ++z) {
      const auto len = static_cast<int>(rows[static_cast<size_t>(z)].size());
      if (sizeX < 0) sizeX = len;
      if (len != sizeX) {
        error = fmt::format("layer {} row {} has {} cells, not {}", y, z, len, sizeX);
        return std::nullopt;
      }
    }
  }
  // One check is enough, since all rows have been found equal in length by now.
  if (sizeX == 0) {
    error = "layer 0 row 0 has no cells";
    return std::nullopt;
  }
  picture.size = {sizeX, sizeY, sizeZ};
  picture.cells.resize(static_cast<size_t>(sizeX) * static_cast<size_t>(sizeY) *
                       static_cast<size_t>(sizeZ));
  int spawns = 0;
  for (int y = 0; y < sizeY; ++y) {
    for (int z = 0; z < sizeZ; ++z) {
      // The shape pass above keeps these lookups in range, so it has to finish before any cell is
      // read.
      const std::string& row = layers[static_cast<size_t>(y)][static_cast<size_t>(z)];
      for (int x = 0; x < sizeX; ++x) {
        const char c = row[static_cast<size_t>(x)];
        const std::optional<StagePictureCell> cell = ReadStagePictureCell(c);
        if (!cell) {
          error = fmt::format("layer {} row {}: unknown cell '{}'", y, z, c);
          return std::nullopt;
        }
        if (cell->isSpawn) {
          picture.spawnPos = {x, y, z};
          ++spawns;
        }
        // The same formula as StagePicture::At. With sizeX 4 and sizeZ 3, cell (1, 1, 2) lands at
        // 1 + 4 * (2 + 3 * 1) = 21.
        picture.cells[static_cast<size_t>(x + sizeX * (z + sizeZ * y))] = *cell;
      }
    }
  }
  // Counted over the whole picture, so a second 'P' on another layer is refused too.
  if (spawns != 1) {
    error = fmt::format("needs exactly one 'P', has {}", spawns);
    return std::nullopt;
  }
  return picture;
}

}  // namespace tw

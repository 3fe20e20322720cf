#pragma once

// Builds a running stage for rule tests from a few lines of text per layer, the way the
// game does: every block is a component on a headless scene object, the grid holds weak
// references to them, and ModelProvider::Setup makes the models.
//
//   StageBuilder(8, 6, 8)
//       .Fill(1, '#')                 // a solid floor at height 1
//       .Layer(2, "...P#\n"           // rows are z = 0, 1, ...; columns are x = 0, 1, ...
//                 "....F")
//       .Build();
//
// Cells are drawn in the stage-picture alphabet (game/stage_data/stage_picture.h), as test
// blocks: '#' and '=' solid blocks, the decorations blocks that do not collide, 'F' a fusion
// block, '>' '<' 'v' '^' a cutter watching the cell above it and its neighbour on the
// blade's side (CutterAt(...)->SetTargets gives it other cells), 'P' the player's spawn (the
// player cube itself is not in the grid). The kinds that act in a turn ('G', 'S', 'L') have
// no test block; the player tests place the real ones with Custom.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_object.h"
#include "game/model/block_base_controller.h"
#include "game/model/block_grid.h"
#include "game/model/cutter_target_pos_pair.h"
#include "game/model/fusion_model.h"
#include "game/model/i_custom_action_block.h"
#include "game/model/i_fusionable.h"
#include "game/model/i_killable_block.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/model/rotate_model.h"
#include "game/model/stage_model.h"
#include "game/stage_data/stage_data.h"
#include "game/stage_data/stage_picture.h"
#include "support/engine_fixture.h"

// Readable failure messages for positions.
namespace glm {
inline void PrintTo(const ivec3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const vec3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace glm

namespace tw {
inline void PrintTo(const BodyPos& p, std::ostream* os) {
  glm::PrintTo(p.OriginalPlayerPos, os);
  *os << " + ";
  if (p.FusionedPlayerPos) {
    glm::PrintTo(*p.FusionedPlayerPos, os);
  } else {
    *os << "none";
  }
}
}  // namespace tw

namespace tw::test {

// A cell block with nothing but its flags.
class TestBlock : public BlockBaseController {
 public:
  void Initialize(GridPos pos) override {
    initializedAt = pos;
    ++initializeCount;
  }
  void Show(float, std::function<void()> onComplete) override {
    if (onComplete) onComplete();
  }
  void Hide(float) override {}

  GridPos initializedAt{0};
  int initializeCount = 0;
};

// A cube of the player body: the player cube or the fusion block.
class TestBodyBlock : public TestBlock, public IFusionable, public IKillableBlock {
 public:
  bool CanFusion() const override { return !isFusioned; }
  void Fusion(GridPos direction) override {
    if (isFusioned) return;
    isFusioned = true;
    edgeDirection = direction;
  }
  void UnFusion() override { isFusioned = false; }
  void Kill() override { ++killCount; }
  void UnKill() override { ++unKillCount; }

  bool isFusioned = false;
  GridPos edgeDirection{0};
  int killCount = 0;
  int unKillCount = 0;
};

// A cutter that watches the cells it is given and does nothing when asked to act.
class TestCutterBlock : public TestBlock, public ICustomActionBlock, public ICutterBlock {
 public:
  void SetTargets(GridPos first, GridPos second) { targets = {first, second}; }
  const CutterTargetPosPair& TargetPosPair() const override { return targets; }
  Routine CheckAction(CustomActionTiming, GridPos) override { co_return; }

 private:
  CutterTargetPosPair targets{GridPos(-1), GridPos(-1)};
};

// What the test stage is made of.
struct TestStage {
  TestBodyBlock* player = nullptr;
  BlockGrid grid;
  std::map<std::pair<int, std::pair<int, int>>, BlockBaseController*> byCell;
  SceneObject* root = nullptr;

  BlockBaseController* At(GridPos p) const {
    auto it = byCell.find({p.y, {p.z, p.x}});
    return it == byCell.end() ? nullptr : it->second;
  }
  template <class T>
  T* As(GridPos p) const {
    return dynamic_cast<T*>(At(p));
  }
  TestCutterBlock* CutterAt(GridPos p) const { return As<TestCutterBlock>(p); }
  TestBodyBlock* FusionBlockAt(GridPos p) const { return As<TestBodyBlock>(p); }

  // Joins the stage's fusion block to the player body where it stands, as a fusion does.
  void Fuse() const { ModelProvider::FusionModel()->Fusion(); }
};

class StageBuilder {
 public:
  // Size of the (expanded) grid along x, y, z.
  StageBuilder(int sizeX, int sizeY, int sizeZ) : size(sizeX, sizeY, sizeZ) {}

  // One horizontal layer: line i is z = i, character j is x = j.
  StageBuilder& Layer(int y, std::string_view picture) {
    const std::vector<std::string> rows = StagePictureRows(picture);
    for (size_t z = 0; z < rows.size(); ++z) {
      for (size_t x = 0; x < rows[z].size(); ++x) {
        Cell({static_cast<int>(x), y, static_cast<int>(z)}, rows[z][x]);
      }
    }
    return *this;
  }
  // Every cell of a layer.
  StageBuilder& Fill(int y, char kind) {
    for (int z = 0; z < size.z; ++z) {
      for (int x = 0; x < size.x; ++x) Cell({x, y, z}, kind);
    }
    return *this;
  }
  StageBuilder& Cell(GridPos p, char kind) {
    const std::optional<StagePictureCell> cell = ReadStagePictureCell(kind);
    if (!cell) {
      ADD_FAILURE() << "no stage-picture cell '" << kind << "'";
      return *this;
    }
    if (cell->isSpawn) spawn = p;
    cells[Key(p)] = {p, *cell, {}};
    return *this;
  }
  // A block of the test's own kind: `make` adds it to the object it is given.
  StageBuilder& Custom(GridPos p, std::function<BlockBaseController&(SceneObject&)> make) {
    cells[Key(p)] = {p, {}, std::move(make)};
    return *this;
  }
  StageBuilder& Spawn(GridPos p) {
    spawn = p;
    return *this;
  }

  // Creates the objects, initialises each block with its cell and sets up the models.
  TestStage Build() const {
    TestStage stage;
    stage.grid = BlockGrid(size);
    stage.root = &SceneObject::Create("Stage");
    for (const auto& [key, cell] : cells) {
      BlockBaseController* block =
          cell.make ? &cell.make(SceneObject::Create("Custom", &stage.root->GetTransform()))
                    : MakeBlock(cell.pos, cell.kind, *stage.root);
      if (!block) continue;
      block->GetTransform().SetPosition(glm::vec3(cell.pos));
      block->Initialize(cell.pos);
      stage.grid.Set(cell.pos, block);
      stage.byCell[key] = block;
    }
    SceneObject& playerObject = SceneObject::Create("Player", &stage.root->GetTransform());
    stage.player = &playerObject.AddComponent<TestBodyBlock>();
    stage.player->SetBlockData({true, false});
    stage.player->GetTransform().SetPosition(glm::vec3(spawn));
    StageData data;
    data.SpawnPos = spawn;
    ModelProvider::Setup(data, stage.grid, *stage.player);
    return stage;
  }

 private:
  struct CellEntry {
    GridPos pos;
    StagePictureCell kind;
    std::function<BlockBaseController&(SceneObject&)> make;
  };
  using CellKey = std::pair<int, std::pair<int, int>>;
  static CellKey Key(GridPos p) { return {p.y, {p.z, p.x}}; }

  static BlockBaseController* MakeBlock(GridPos pos, const StagePictureCell& kind,
                                        SceneObject& root) {
    if (kind.type == BlockType::Empty) return nullptr;
    auto& object = SceneObject::Create(BlockTypeName(kind.type), &root.GetTransform());
    BlockBaseController* block = nullptr;
    switch (kind.type) {
      case BlockType::NormalBlock:
      case BlockType::NormalBlock2:
        block = &object.AddComponent<TestBlock>();
        block->SetBlockData({true, false});
        break;
      case BlockType::DiffBallBlock:
      case BlockType::CubeFrameBlock:
      case BlockType::CubeFrameBlock2:
      case BlockType::RailCornerBlock:
      case BlockType::RailEdgeBlock:
        block = &object.AddComponent<TestBlock>();
        block->SetBlockData({false, false});
        break;
      case BlockType::FusionBlock:
        block = &object.AddComponent<TestBodyBlock>();
        block->SetBlockData({true, false});
        break;
      case BlockType::CutterBlock: {
        auto& cutter = object.AddComponent<TestCutterBlock>();
        const GridPos above = pos + GridPos(0, 1, 0);
        cutter.SetTargets(above, above + kind.cutterSide);
        cutter.SetBlockData({true, false});
        block = &cutter;
        break;
      }
      default:
        ADD_FAILURE() << "no test block for " << BlockTypeName(kind.type);
        object.Destroy();
        return nullptr;
    }
    return block;
  }

  GridPos size;
  GridPos spawn{0};
  std::map<CellKey, CellEntry> cells;
};

// A fresh engine and no models before and after each test.
class RulesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ModelProvider::Clear();
  }
  void TearDown() override {
    ModelProvider::Clear();
    EngineTest::TearDown();
  }
};

// A stage of `size` whose floor fills height 1, with `cells` changed, the player at
// `player` and, when given, the fusion block at `partner` already fused to it.
inline TestStage BuildBodyOnFloor(GridPos size, const std::vector<std::pair<GridPos, char>>& cells,
                                  GridPos player, OptionalGridPos partner) {
  StageBuilder builder(size.x, size.y, size.z);
  builder.Fill(1, '#');
  for (const auto& [pos, kind] : cells) builder.Cell(pos, kind);
  builder.Spawn(player);
  if (partner) builder.Cell(*partner, 'F');
  TestStage stage = builder.Build();
  if (partner) stage.Fuse();
  return stage;
}

}  // namespace tw::test

#include "game/model/block_grid.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "support/stage_builder.h"

namespace tw::test {
namespace {

class BlockGridTest : public RulesTest {
 protected:
  BlockBaseController* NewBlock() {
    return &SceneObject::Create("block").AddComponent<TestBlock>();
  }
  static std::vector<GridPos> Visited(const BlockGrid& grid) {
    std::vector<GridPos> cells;
    grid.ForEachBlock([&](const GridPos& pos, BlockBaseController*) {
      cells.push_back(pos);
      return true;
    });
    return cells;
  }
};

TEST_F(BlockGridTest, ForEachBlockVisitsHeldCellsInScanOrderAndCanStop) {
  BlockGrid grid(6, 5, 4);
  BlockBaseController* gone = NewBlock();
  grid.Set({5, 4, 3}, NewBlock());
  grid.Set({1, 0, 2}, NewBlock());
  grid.Set({0, 2, 0}, NewBlock());
  grid.Set({4, 2, 0}, NewBlock());
  grid.Set({3, 3, 3}, gone);
  grid.Set({2, 1, 1}, NewBlock());
  grid.Set({2, 1, 1}, nullptr);
  gone->Object().Destroy();
  Frames(1);
  EXPECT_EQ(Visited(grid), (std::vector<GridPos>{{1, 0, 2}, {0, 2, 0}, {4, 2, 0}, {5, 4, 3}}));
  int calls = 0;
  grid.ForEachBlock([&](const GridPos&, BlockBaseController*) { return ++calls < 2; });
  EXPECT_EQ(calls, 2);
}

// Cells are stored in pieces made on demand: reading, clearing and scanning must agree with
// a plain dense grid wherever the blocks sit, across piece borders and in a grid whose sides
// are no multiple of a piece.
TEST_F(BlockGridTest, BlocksFarApartInALargeGridReadAndScanAsInADenseOne) {
  const GridPos size{37, 21, 140};
  BlockGrid grid(size);
  const std::vector<GridPos> cells = {{0, 0, 0},   {7, 0, 0},  {8, 0, 0},   {36, 0, 139},
                                      {3, 7, 8},   {4, 8, 7},  {35, 20, 0}, {36, 20, 139},
                                      {15, 9, 70}, {16, 9, 70}};
  std::vector<BlockBaseController*> blocks;
  for (const GridPos& p : cells) {
    blocks.push_back(NewBlock());
    grid.Set(p, blocks.back());
  }
  grid.Set({3, 7, 8}, nullptr);
  grid.Set({20, 20, 20}, nullptr);  // clearing a cell nothing was ever set in
  for (size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "cell " << i);
    EXPECT_EQ(grid.Get(cells[i]), cells[i] == GridPos(3, 7, 8) ? nullptr : blocks[i]);
  }
  EXPECT_EQ(grid.Get({9, 0, 0}), nullptr);
  EXPECT_EQ(grid.Get({20, 20, 20}), nullptr);
  EXPECT_EQ(grid.Get({37, 0, 0}), nullptr);
  EXPECT_EQ(Visited(grid), (std::vector<GridPos>{{0, 0, 0},
                                                 {7, 0, 0},
                                                 {8, 0, 0},
                                                 {36, 0, 139},
                                                 {4, 8, 7},
                                                 {15, 9, 70},
                                                 {16, 9, 70},
                                                 {35, 20, 0},
                                                 {36, 20, 139}}));
}

// A copy has cells of its own: changing either leaves the other as it was, and both give
// their storage back when they go.
TEST_F(BlockGridTest, ACopyHoldsCellsOfItsOwn) {
  BlockGrid original(GridPos(20));
  BlockBaseController* a = NewBlock();
  BlockBaseController* b = NewBlock();
  original.Set({1, 2, 3}, a);
  original.Set({17, 9, 12}, b);
  BlockGrid copy = original;
  BlockGrid assigned(GridPos(3));
  assigned = original;
  copy.Set({1, 2, 3}, nullptr);
  copy.Set({5, 5, 5}, b);
  assigned.Set({17, 9, 12}, a);
  EXPECT_EQ(Visited(original), (std::vector<GridPos>{{1, 2, 3}, {17, 9, 12}}));
  EXPECT_EQ(original.Get({17, 9, 12}), b);
  EXPECT_EQ(Visited(copy), (std::vector<GridPos>{{5, 5, 5}, {17, 9, 12}}));
  EXPECT_EQ(assigned.Get({17, 9, 12}), a);
  EXPECT_EQ(assigned.Get({1, 2, 3}), a);
}

// A grid takes over the storage of one that went away: it must start empty all the same,
// whatever the sizes of the two.
TEST_F(BlockGridTest, AGridMadeAfterAnotherWentAwayStartsEmpty) {
  struct Case {
    const char* name;
    GridPos before;
    GridPos after;
  };
  const Case cases[] = {
      {.name = "same size", .before = {7, 7, 7}, .after = {7, 7, 7}},
      {.name = "smaller", .before = {9, 8, 7}, .after = {3, 4, 5}},
      {.name = "larger", .before = {3, 3, 3}, .after = {10, 9, 8}},
      {.name = "other shape", .before = {2, 8, 16}, .after = {16, 8, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      BlockGrid old(c.before);
      for (int i = 0; i < c.before.x; ++i) {
        old.Set({i, i % c.before.y, (i * 3) % c.before.z}, NewBlock());
      }
      old.Set(c.before - GridPos(1), NewBlock());
      // Moved twice over, as a stage's grid is on its way into the models.
      BlockGrid moved = std::move(old);
      BlockGrid kept(GridPos(2));
      kept = std::move(moved);
      EXPECT_EQ(old.Size(), GridPos(0));
      EXPECT_TRUE(Visited(old).empty());
      EXPECT_EQ(Visited(kept).size(), static_cast<size_t>(c.before.x) + 1);
    }
    BlockGrid fresh(c.after);
    EXPECT_EQ(fresh.Size(), c.after);
    EXPECT_TRUE(Visited(fresh).empty());
    for (int y = 0; y < c.after.y; ++y)
      for (int z = 0; z < c.after.z; ++z)
        for (int x = 0; x < c.after.x; ++x) ASSERT_EQ(fresh.Get({x, y, z}), nullptr);
  }
}

}  // namespace
}  // namespace tw::test

/*
 * Checks the two cells that ComputeCutterTargetPosPair returns for a cutter block: first the cell
 * straight above the block, then that cell's neighbour on the side where the blade marker sits. A
 * case gives the marker's local offset and the block's rotation, and its expectedSecond is the
 * step from the first cell to the second, not a cell of its own.
 */
#include "game/model/cutter_target_pos_pair.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "support/stage_builder.h"

namespace tw::test {
namespace {

struct TargetCase {
  const char* name;
  glm::vec3 markerLocal;
  glm::vec3 blockAngles;
  GridPos expectedSecond;
};

class CutterTargetTest : public EngineTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(CutterTargetTest, CellAboveAndItsNeighbourOnTheBladeSide) {
  const TargetCase& c = GetParam();
  SceneObject& parent = SceneObject::Create("Blocks");
  // With the parent off the origin, the block ends up at local (3.75, 5, 5) but world (4, 2, 5),
  // so a computation that mixes the two spaces picks a wrong cell.
  parent.GetTransform().SetPosition({0.25f, -3.0f, 0.0f});
  SceneObject& block = SceneObject::Create("Cutter", &parent.GetTransform());
  SceneObject& marker = SceneObject::Create("cutter", &block.GetTransform());
  marker.GetTransform().SetLocalPosition(c.markerLocal);
  // As the stage builder places a block: world cell position, then the cell's rotation.
  const GridPos cell(4, 2, 5);
  block.GetTransform().SetPosition(glm::vec3(cell));
  block.GetTransform().SetLocalEulerAngles(c.blockAngles);

  const CutterTargetPosPair pair =
      ComputeCutterTargetPosPair(cell, block.GetTransform(), marker.GetTransform());
  EXPECT_EQ(pair[0], GridPos(4, 3, 5));
  // In TurnedQuarter the marker's +X offset, turned 90 degrees about Y, points along -Z, so the
  // second cell is (4, 3, 4).
  EXPECT_EQ(pair[1], GridPos(4, 3, 5) + c.expectedSecond);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutterTargetTest,
    ::testing::Values(TargetCase{"PlusX", {0.5f, 0.0f, 0.0f}, {0, 0, 0}, {1, 0, 0}},
                      TargetCase{"MinusZ", {0.0f, 0.0f, -0.5f}, {0, 0, 0}, {0, 0, -1}},
                      // The blade marker sits above the pivot: only its side offset counts.
                      TargetCase{"MarkerRaised", {0.5f, 0.2f, 0.0f}, {0, 0, 0}, {1, 0, 0}},
                      TargetCase{"TurnedQuarter", {0.5f, 0.0f, 0.0f}, {0, 90, 0}, {0, 0, -1}},
                      TargetCase{"TurnedHalf", {0.5f, 0.0f, 0.0f}, {0, 180, 0}, {-1, 0, 0}},
                      TargetCase{"TurnedBack", {0.0f, 0.0f, 0.5f}, {0, 270, 0}, {-1, 0, 0}}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tw::test

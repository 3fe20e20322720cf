/*
 * Tests stages drawn as text, where a layer is one step in y, a row one step in z and a character
 * one step in x. ParseStagePicture checks the shape and the characters and reports the place of a
 * fault; ToStageData then turns the picture into an authored StageData with block kinds and
 * rotations. StagePictureRows is the helper that splits one text into rows.
 */
#include "game/stage_data/stage_picture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tw {
namespace {

using Layers = std::vector<std::vector<std::string>>;

TEST(StagePictureTest, EveryCharacterDrawsItsKindAndTurnedBlocksGetARotationEntry) {
  // Three layers of 3 x 2: the first row of layer 0 is z = 0.
  std::string error;
  // P marks the spawn and leaves its cell Empty. It stands in layer 1, row 0, column 2, which
  // gives the position (2, 1, 0).
  const auto picture = ParseStagePicture({{"#=F", "GSL"}, {"o>P", "<v^"}, {"xX+", "|-."}}, error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->size, GridPos(3, 3, 2));
  EXPECT_EQ(picture->spawnPos, GridPos(2, 1, 0));

  const StageData stage = picture->ToStageData();
  EXPECT_EQ(stage.Size, GridPos(3, 3, 2));
  EXPECT_EQ(stage.SpawnPos, GridPos(2, 1, 0));
  using B = BlockType;
  // The list follows the drawing from left to right, row by row and layer by layer. The four
  // cutter characters share one kind, as do the two rail edges; only the rotation list tells them
  // apart. An entry there includes the margin: the cutter at (0, 1, 1) is listed at (3, 4, 4).
  EXPECT_EQ(stage.BlockList,
            (std::vector<BlockType>{B::NormalBlock, B::NormalBlock2, B::FusionBlock, B::GoalBlock,
                                    B::SpineBlock, B::LiftBlock, B::DiffBallBlock, B::CutterBlock,
                                    B::Empty, B::CutterBlock, B::CutterBlock, B::CutterBlock,
                                    B::CubeFrameBlock, B::CubeFrameBlock2, B::RailCornerBlock,
                                    B::RailEdgeBlock, B::RailEdgeBlock, B::Empty}));
  // One fusion block: a margin of 3. The cutter facing +x and the rail along z are their
  // templates' own turns; the cutters come first.
  EXPECT_EQ(stage.BlockRotationList, (std::vector<BlockRotation>{{{3, 4, 4}, {0, 180, 0}},
                                                                 {{4, 4, 4}, {0, 270, 0}},
                                                                 {{5, 4, 4}, {0, 90, 0}},
                                                                 {{4, 5, 4}, {0, 90, 0}}}));
  EXPECT_EQ(picture->At({1, 1, 0}).cutterSide, GridPos(1, 0, 0));
}

TEST(StagePictureTest, LayerTextSplitsIntoRows) {
  EXPECT_EQ(StagePictureRows("#.\n.P"), (std::vector<std::string>{"#.", ".P"}));
  EXPECT_EQ(StagePictureRows("##"), (std::vector<std::string>{"##"}));
  // A newline only separates rows, so leading ones produce empty rows instead of being skipped.
  EXPECT_EQ(StagePictureRows("\n\n#"), (std::vector<std::string>{"", "", "#"}));
}

TEST(StagePictureTest, AMalformedPictureIsRefusedWithWhereItIsWrong) {
  struct Case {
    const char* name;
    Layers layers;
    const char* error;
  };
  // Layers and rows are counted from 0 in the messages. Each picture has a single fault: the one
  // with the unknown cell, for example, also holds exactly one P, so the spawn count cannot be
  // what is refused.
  const Case cases[] = {
      {.name = "no layers", .layers = {}, .error = "layers missing"},
      {.name = "an empty layer", .layers = {{"P#"}, {}}, .error = "layer 1 is empty"},
      {.name = "rows differ between layers",
       .layers = {{"##", "##"}, {"P."}},
       .error = "layer 1 has 1 rows, layer 0 has 2"},
      {.name = "a short row",
       .layers = {{"###", "##"}},
       .error = "layer 0 row 1 has 2 cells, not 3"},
      {.name = "an unknown cell",
       .layers = {{"##"}, {"PC"}},
       .error = "layer 1 row 0: unknown cell 'C'"},
      {.name = "no spawn", .layers = {{"##"}}, .error = "needs exactly one 'P', has 0"},
      {.name = "two spawns", .layers = {{"PP"}}, .error = "needs exactly one 'P', has 2"},
      {.name = "rows without cells", .layers = {{""}}, .error = "layer 0 row 0 has no cells"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseStagePicture(c.layers, error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

}  // namespace
}  // namespace tw

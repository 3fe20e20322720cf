/*
 * Checks which grid cells a line of sight crosses and that exactly the blocks in those cells are
 * drawn see-through. The table test feeds SeeThroughController::CellsBetween with points,
 * directions and grid sizes. The scene test then relies on that same function to work out, from
 * each body cube towards the camera, which blocks should fade, and compares the answer with the
 * material alpha of every block in the stage, before and after the player moves.
 */
#include "game/flow/see_through_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/input/input_router.h"
#include "game/model/block_base_controller.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/model/stage_model.h"
#include "game/state/game_state_handler.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

TEST(SeeThroughCellsTest, TheCellsOnTheLineOfSightNearestFirst) {
  struct Case {
    const char* name;
    glm::vec3 from;
    glm::vec3 toward;
    GridPos size;
    // Ordered outwards from `from`, whose own cell is left out. Cells outside `size` are skipped
    // without ending the walk: from y = -2 straight up, the line still finds {1, 0, 1} and {1, 1,
    // 1}.
    std::vector<GridPos> cells;
  };
  // Cells are unit cubes centred on whole coordinates, and touching one at an edge or corner does
  // not count. On the shallow slope y is half of x, so the line enters x = 1 at 0.5, rises into y
  // = 1 at x = 1, and crosses into x = 2 at 1.5 and x = 3 at 2.5. It reaches y = 2 at x = 3, which
  // is why columns 1 and 3 each give two cells.
  const Case cases[] = {
      {.name = "straight up",
       .from = {1, 0, 1},
       .toward = {0, 1, 0},
       .size = {3, 3, 3},
       .cells = {{1, 1, 1}, {1, 2, 1}}},
      {.name = "through corners only",
       .from = {0, 0, 0},
       .toward = {1, 1, 1},
       .size = {3, 3, 3},
       .cells = {{1, 1, 1}, {2, 2, 2}}},
      {.name = "through an edge, not the cells beside it",
       .from = {2, 0, 2},
       .toward = {-1, 0, -1},
       .size = {3, 1, 3},
       .cells = {{1, 0, 1}, {0, 0, 0}}},
      {.name = "a shallow slope",
       .from = {0, 0, 0},
       .toward = {1, 0.5f, 0},
       .size = {5, 3, 1},
       .cells = {{1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {3, 2, 0}, {4, 2, 0}}},
      {.name = "the game's unturned view from mid-grid",
       .from = {2, 1, 2},
       .toward = {-0.6124f, 0.5f, -0.6124f},
       .size = {4, 4, 4},
       .cells = {{1, 1, 1}, {1, 2, 1}, {0, 2, 0}, {0, 3, 0}}},
      {.name = "from a cube mid-tip, off the cell centres",
       .from = {1.3f, 1.0f, 1.0f},
       .toward = {0, 1, 0},
       .size = {3, 3, 3},
       .cells = {{1, 2, 1}}},
      {.name = "from below the grid, a fallen cube",
       .from = {1, -2, 1},
       .toward = {0, 1, 0},
       .size = {3, 2, 3},
       .cells = {{1, 0, 1}, {1, 1, 1}}},
      {.name = "no direction",
       .from = {1, 1, 1},
       .toward = {0, 0, 0},
       .size = {3, 3, 3},
       .cells = {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SeeThroughController::CellsBetween(c.from, c.toward, c.size), c.cells) << c.name;
  }
}

using State = GameStateHandler::GameState;

// Takes the lowest alpha among the block's renderers, so one faded part is enough for the block to
// count as faded. A block without renderers gives 1, fully opaque.
float Alpha(SceneObject& block) {
  float lowest = 1.0f;
  for (MeshRenderer* r : block.GetComponentsInChildren<MeshRenderer>()) {
    lowest = std::min(lowest, r->GetMaterial().Color().a);
  }
  return lowest;
}

// The real game scene: the blocks that fade are exactly those on a body cube's line of sight,
// and they come back when the body moves on or the view turns.
class SeeThroughSceneTest : public test::GameTest {
 protected:
  bool Start(std::vector<std::string> layers) { return StartOnLayers(std::move(layers)); }
  void Turn(Key key) {
    ASSERT_TRUE(PlayTurn(key));
    Frames(20);  // the fades
  }
  // What the line of sight of every body cube finds, by the rule tested above.
  std::vector<SceneObject*> Expected() {
    std::vector<SceneObject*> out;
    const auto* controller = Find<SeeThroughController>();
    const Camera* camera = Find<Camera>();
    const StageModel* stage = ModelProvider::StageModel();
    // An empty list here cannot pass for a good result, because the test first expects two blocks.
    if (!controller || !camera || !stage) return out;
    // Uses the cube's transform rather than its grid cell as the start, and the reverse of the
    // camera's forward vector as the direction, so the lines of all body cubes are parallel.
    for (BlockBaseController* cube : ModelProvider::PlayerModel()->GetPlayerList()) {
      for (const GridPos& c : SeeThroughController::CellsBetween(
               cube->GetTransform().Position(), -camera->Forward(), stage->GetStageSize())) {
        if (BlockBaseController* b = stage->GetBlock(c)) {
          // Two body cubes can be hidden by the same block. It is listed once, since the size of
          // this list is later compared with a count of blocks.
          if (std::find(out.begin(), out.end(), &b->Object()) == out.end()) {
            out.push_back(&b->Object());
          }
        }
      }
    }
    return out;
  }
  // Every block of the stage is drawn see-through exactly when it is expected to be.
  void ExpectFadedExactly(const std::vector<SceneObject*>& expected) {
    const StageModel* stage = ModelProvider::StageModel();
    const GridPos size = stage->GetStageSize();
    int faded = 0;
    for (int y = 0; y < size.y; ++y) {
      for (int z = 0; z < size.z; ++z) {
        for (int x = 0; x < size.x; ++x) {
          BlockBaseController* b = stage->GetBlock({x, y, z});
          if (!b) continue;
          const bool want =
              std::find(expected.begin(), expected.end(), &b->Object()) != expected.end();
          // The threshold separates faded from opaque without fixing the exact alpha of a faded
          // block, and it checks both ways: a block that fades without being expected fails too.
          EXPECT_EQ(Alpha(b->Object()) < 0.5f, want) << x << "," << y << "," << z;
          faded += want ? 1 : 0;
        }
      }
    }
    // `faded` counts the expected blocks met in the scan, so one that the scan never meets fails
    // here instead of going unnoticed.
    EXPECT_EQ(static_cast<size_t>(faded), expected.size());
  }
};

TEST_F(SeeThroughSceneTest, BlocksHidingTheBodyFadeAndComeBack) {
  // A pillar two cells high beside the player, on the side the unturned camera looks from.
  ASSERT_TRUE(Start({"#####\n#####\n#####\n#####\n#####", ".....\n.#...\n..P..\n.....\n.....",
                     ".....\n.#...\n.....\n.....\n....."}));
  // Lets the fades at the start finish before any alpha is read.
  Frames(20);
  const std::vector<SceneObject*> first = Expected();
  // This is the mid-grid case of the table: from {2, 1, 2} the line passes {1, 1, 1} and {1, 2,
  // 1}, the two cells of the pillar.
  EXPECT_EQ(first.size(), 2u) << "both cells of the pillar hide the player at the start";
  ExpectFadedExactly(first);

  Turn(Key::Right);  // out from behind it
  const std::vector<SceneObject*> second = Expected();
  EXPECT_TRUE(second.empty());
  ExpectFadedExactly(second);

  Turn(Key::Left);  // back behind it
  // Compares pointers in order, so the same block objects must be found again, nearest first.
  EXPECT_EQ(Expected(), first);
  ExpectFadedExactly(first);
}

}  // namespace
}  // namespace tw

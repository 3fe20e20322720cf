/*
 * Finds the blocks that hide the player's cubes and fades them, once per frame. Update walks the
 * stage grid from each cube toward the camera, gathers the faders of the blocks it meets in
 * `wanted`, compares them with last frame's `faded`, and switches only what changed sides. The two
 * lists are then swapped, so `faded` is the state carried between frames. Clear drops that state
 * when a stage is initialized.
 */
#include "game/flow/see_through_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/flow/see_through_fader.h"
#include "game/model/block_base_controller.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/model/stage_model.h"
#include "game/state/game_state_handler.h"

namespace tw {

namespace {

// Boundary crossings closer than this count as one: the line passes an edge or a corner.
constexpr float TIE = 1e-4f;

bool Inside(const GridPos& p, const GridPos& size) {
  return p.x >= 0 && p.y >= 0 && p.z >= 0 && p.x < size.x && p.y < size.y && p.z < size.z;
}

}  // namespace

SeeThroughController::SeeThroughController(Camera* camera) : camera(camera) {}

void SeeThroughController::Awake() {
  GameStateHandler::OnInitializeEvent().Subscribe([this] { Clear(); }).AddTo(*this);
}

std::vector<GridPos> SeeThroughController::CellsBetween(glm::vec3 from, glm::vec3 towardCamera,
                                                        GridPos gridSize) {
  std::vector<GridPos> out;
  AppendCellsBetween(from, towardCamera, gridSize, out);
  return out;
}

void SeeThroughController::AppendCellsBetween(glm::vec3 from, glm::vec3 towardCamera,
                                              GridPos gridSize, std::vector<GridPos>& out) {
  const float length = glm::length(towardCamera);
  // The negated test also catches a NaN length; a zero vector gives no direction to walk.
  if (!(length > 0.0f)) return;
  const glm::vec3 d = towardCamera / length;
  // Cells span their centre +-0.5: walk the cell boundaries the line crosses, in order.
  GridPos cell(static_cast<int>(std::lround(from.x)), static_cast<int>(std::lround(from.y)),
               static_cast<int>(std::lround(from.z)));
  // Per axis: `step` is the direction of travel, `next` the distance along the line to the next
  // boundary, `delta` the distance between boundaries. Infinity marks an axis the line does not
  // move along, so it is never crossed.
  glm::ivec3 step(0);
  glm::vec3 next(std::numeric_limits<float>::infinity());
  glm::vec3 delta(std::numeric_limits<float>::infinity());
  for (int a = 0; a < 3; ++a) {
    if (std::abs(d[a]) < 1e-6f) continue;
    step[a] = d[a] > 0.0f ? 1 : -1;
    // For example, from.x = 2.2 with d.x = -0.5 starts in cell 2: the boundary is 1.5, `next` is
    // 1.4 and `delta` is 2.
    const float boundary = static_cast<float>(cell[a]) + 0.5f * static_cast<float>(step[a]);
    next[a] = (boundary - from[a]) / d[a];
    delta[a] = 1.0f / std::abs(d[a]);
  }
  // Enough steps to cross the whole grid from anywhere near it.
  const int limit = 2 * (std::abs(gridSize.x) + std::abs(gridSize.y) + std::abs(gridSize.z)) + 8;
  for (int i = 0; i < limit; ++i) {
    const float t = std::min(next.x, std::min(next.y, next.z));
    if (!std::isfinite(t)) return;
    for (int a = 0; a < 3; ++a) {
      // Every axis that ties with the nearest crossing steps in the same pass, so a line through
      // an edge moves diagonally: from (2, 0, 3) along x and y equally it goes straight to (3, 1,
      // 3).
      if (next[a] - t > TIE) continue;
      cell[a] += step[a];
      next[a] += delta[a];
    }
    // Cells outside are skipped rather than ending the walk, since a line that starts outside the
    // grid may still enter it.
    if (Inside(cell, gridSize)) out.push_back(cell);
  }
}

void SeeThroughController::Update() {
  const Camera* cam = camera.Get();
  const StageModel* stage = ModelProvider::StageModel();
  const PlayerModel* player = ModelProvider::PlayerModel();
  wanted.clear();
  // If the camera or a model is missing, `wanted` stays empty and everything faded turns solid
  // again.
  if (cam && stage && player) {
    const glm::vec3 toward = -cam->Forward();
    for (BlockBaseController* cube : player->GetPlayerList()) {
      if (!cube) continue;
      // AppendCellsBetween only adds, so the previous cube's cells must go first.
      cells.clear();
      AppendCellsBetween(cube->GetTransform().Position(), toward, stage->GetStageSize(), cells);
      for (const GridPos& c : cells) {
        BlockBaseController* block = stage->GetBlock(c);
        if (!block) continue;
        Ref<SeeThroughFader> fader(&SeeThroughFader::Of(block->Object()));
        // The lines of two cubes can meet the same block; its fader is listed once.
        if (std::find(wanted.begin(), wanted.end(), fader) == wanted.end()) {
          wanted.push_back(fader);
        }
      }
    }
  }
  for (const Ref<SeeThroughFader>& f : faded) {
    if (SeeThroughFader* fader = f.Get();
        fader && std::find(wanted.begin(), wanted.end(), f) == wanted.end()) {
      fader->SetSeeThrough(false);
    }
  }
  // Blocks that stay hidden-through get this call every frame; SetSeeThrough ignores an unchanged
  // value, so their fade is not restarted.
  for (const Ref<SeeThroughFader>& f : wanted) {
    if (SeeThroughFader* fader = f.Get()) fader->SetSeeThrough(true);
  }
  faded.swap(wanted);
}

void SeeThroughController::Clear() {
  for (const Ref<SeeThroughFader>& f : faded) {
    if (SeeThroughFader* fader = f.Get()) fader->ResetImmediate();
  }
  faded.clear();
}

std::vector<SceneObject*> SeeThroughController::SeeThroughBlocks() const {
  std::vector<SceneObject*> out;
  for (const Ref<SeeThroughFader>& f : faded) {
    if (const SeeThroughFader* fader = f.Get()) out.push_back(&fader->Object());
  }
  return out;
}

}  // namespace tw

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/command_line.h"
#include "engine/render/image.h"
#include "game/stage_data/id_set.h"
#include "game/stage_data/stage_catalogue_file.h"

namespace tw {
class GlRenderer;
class Platform;
}  // namespace tw

namespace tw::art {

// Pictures of stages taken through the real game scene: the game's stage builder, block
// templates, materials, camera framing and renderer, in an offscreen window, with the
// interface hidden. Frames advance by fixed steps, so a picture depends only on the stage,
// the moves and the GL driver.
class StageSnapshot {
 public:
  StageSnapshot();
  ~StageSnapshot();
  StageSnapshot(const StageSnapshot&) = delete;
  StageSnapshot& operator=(const StageSnapshot&) = delete;

  // Opens the window, `size` drawable pixels. False (with `error`) without a GL context.
  bool Open(glm::ivec2 size, std::string& error);
  // Boots the game scene on `catalogue` (the first call) or loads `stage` in it from its
  // beginning, waits for play, plays `moves`, runs `settleFrames` more frames and draws.
  // Nothing (with `error`) when the stage never comes into play or a move does not finish or
  // is not played.
  std::optional<Image> Take(const StageCatalogueData& catalogue, IdSet stage,
                            const std::vector<MoveToken>& moves, int settleFrames,
                            std::string& error);

 private:
  bool booted = false;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<GlRenderer> renderer;
};

}  // namespace tw::art

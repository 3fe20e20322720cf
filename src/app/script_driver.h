#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "app/command_line.h"
#include "engine/input/input.h"
#include "engine/scene/component.h"

namespace tw {

// Plays the --script tokens in order from the first frame, on whatever screen is up: moves
// as --moves plays them (each waits until the game is ready for it), keys down in one frame
// and up in the next, taps and drags of a pointer at canvas reference coordinates, and
// waits of unscaled time. Lives on a persistent object created before any scene.
class ScriptDriver : public Component {
 public:
  // Key names are looked up by the caller through the platform; `keys` holds one entry per
  // key token, in order.
  ScriptDriver(std::vector<ScriptToken> tokens, std::vector<Key> keys);

  // Every token played and the game waiting for the player.
  bool IsIdle() const;
  size_t Issued() const { return next; }

  // A canvas reference point (x from the left, y from the top) in window pixels.
  static glm::vec2 ReferenceToScreen(glm::vec2 reference);

 protected:
  void Update() override;

 private:
  // True once the token is over.
  bool Play(const ScriptToken& token);

  std::vector<ScriptToken> tokens;
  std::vector<Key> keys;
  size_t next = 0;
  size_t nextKey = 0;
  // Frames to leave the game after an input, so it is read before the next token.
  int settleFrames = 0;
  // Progress through the token under way.
  double elapsed = 0;
  bool started = false;
  std::optional<Key> keyHeld;
};

// The name a token has on the command line ("key:Return", "tap:540,960").
std::string ScriptTokenName(const ScriptToken& token);

}  // namespace tw

/*
 * Plays a list of scripted inputs against the running game by injecting keys, pointer events and
 * wheel turns into the engine's input. Each frame Update lets go of a key still held, then sits
 * out the settle frames, and only then hands the current token to Play, which answers true once
 * that token is over. Tokens that span frames keep their progress in elapsed and started, which
 * Update clears as it moves on. Game moves take MoveDriver's own readiness test and issue path.
 */
#include "app/script_driver.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/move_driver.h"
#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"

namespace tw {

namespace {

// Rounding slack for summed frame times: 60 steps of 1/60 s must make one second.
constexpr double WAIT_EPSILON = 1e-9;
// The pointer scripted taps and drags use.
constexpr int SCRIPT_POINTER = 0;

}  // namespace

std::string ScriptTokenName(const ScriptToken& token) {
  switch (token.kind) {
    case ScriptToken::Kind::Move:
      return MoveTokenName(token.move);
    case ScriptToken::Kind::Key:
      return "key:" + token.keyName;
    case ScriptToken::Kind::Tap:
      return fmt::format("tap:{},{}", token.fromX, token.fromY);
    case ScriptToken::Kind::Drag:
      return fmt::format("drag:{},{},{},{},{}", token.fromX, token.fromY, token.toX, token.toY,
                         token.seconds);
    case ScriptToken::Kind::Wheel:
      return fmt::format("wheel:{},{},{}", token.fromX, token.fromY, token.notches);
    case ScriptToken::Kind::Wait:
      return fmt::format("wait:{}", token.seconds);
  }
  return "?";
}

ScriptDriver::ScriptDriver(std::vector<ScriptToken> tokens, std::vector<Key> keys)
    : tokens(std::move(tokens)), keys(std::move(keys)) {}

// Worked out anew on each call, so a drag under way follows a change of scale. At a scale factor
// of 0.5 the reference point 540,960 becomes 270,480.
glm::vec2 ScriptDriver::ReferenceToScreen(glm::vec2 reference) {
  const std::vector<Canvas*> roots = Canvas::Roots();
  if (!roots.empty()) return reference * roots.front()->ScaleFactor();
  // No canvas on screen: the scale a canvas of the default reference would have.
  const glm::vec2 screen(Platform::I().WindowSize());
  return reference * Canvas::ComputeScaleFactor(screen, Canvas::DEFAULT_REFERENCE_RESOLUTION, 0.5f);
}

// next passes the last token in the very frame its input goes in, so the settle frames and the
// held key must run out too.
bool ScriptDriver::IsIdle() const {
  return next >= tokens.size() && settleFrames == 0 && !keyHeld && GameWaitsForPlayer();
}

void ScriptDriver::Update() {
  Input& input = Engine::I().GetInput();
  // The release stands before the settle check: the key's own settle frame would otherwise return
  // first and hold the key down a frame longer.
  if (keyHeld) {
    input.InjectKeyUp(*keyHeld);
    keyHeld.reset();
  }
  if (settleFrames > 0) {
    --settleFrames;
    return;
  }
  if (next >= tokens.size()) return;
  if (Play(tokens[next])) {
    ++next;
    elapsed = 0;
    started = false;
  }
}

bool ScriptDriver::Play(const ScriptToken& token) {
  Input& input = Engine::I().GetInput();
  const double dt = Engine::I().GetTime().UnscaledDeltaTime();
  switch (token.kind) {
    case ScriptToken::Kind::Move:
      // False keeps next where it is, so the same token is tried again in the next frame.
      if (!MoveDriver::ReadyFor(token.move)) return false;
      settleFrames = MoveDriver::Issue(token.move);
      return true;
    case ScriptToken::Kind::Key: {
      // nextKey counts key tokens alone: after one move, the first key token is tokens[1] but
      // keys[0].
      const Key key = keys[nextKey++];
      // Down at the next poll, up at the one after.
      input.InjectKeyDown(key);
      keyHeld = key;
      settleFrames = 1;
      return true;
    }
    case ScriptToken::Kind::Tap:
      if (!started) {
        started = true;
        input.InjectPointer(SCRIPT_POINTER, ReferenceToScreen({token.fromX, token.fromY}), 0);
        return false;
      }
      input.InjectPointer(SCRIPT_POINTER, ReferenceToScreen({token.fromX, token.fromY}), 2);
      settleFrames = 1;
      return true;
    case ScriptToken::Kind::Drag: {
      const glm::vec2 from = ReferenceToScreen({token.fromX, token.fromY});
      const glm::vec2 to = ReferenceToScreen({token.toX, token.toY});
      if (!started) {
        started = true;
        input.InjectPointer(SCRIPT_POINTER, from, 0);
        return false;
      }
      elapsed += dt;
      // A drag of 0.5 s with 0.125 s elapsed is a quarter of the way. Zero seconds skips the
      // division and arrives in the second frame.
      const double t = token.seconds > 0 ? std::min(elapsed / token.seconds, 1.0) : 1.0;
      input.InjectPointer(SCRIPT_POINTER, from + (to - from) * static_cast<float>(t), 1);
      if (t < 1.0) return false;
      input.InjectPointer(SCRIPT_POINTER, to, 2);
      settleFrames = 1;
      return true;
    }
    case ScriptToken::Kind::Wheel: {
      // The mouse moves there first, so hover follows as with a real wheel.
      const glm::vec2 at = ReferenceToScreen({token.fromX, token.fromY});
      input.InjectPointer(SCRIPT_POINTER, at, 1);
      input.InjectWheel({0.0f, token.notches}, at);
      settleFrames = 1;
      return true;
    }
    case ScriptToken::Kind::Wait:
      // Counted from the frame the token is reached.
      if (started) elapsed += dt;
      // The first frame adds no time, so wait:0 ends in the frame it is reached.
      started = true;
      return elapsed + WAIT_EPSILON >= token.seconds;
  }
  return true;
}

}  // namespace tw

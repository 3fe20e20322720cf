#include "app/move_driver.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/flow/game_state_handler.h"
#include "game/turn/input_router.h"

namespace tw {

namespace {

Key KeyOf(MoveToken::Kind kind) {
  switch (kind) {
    case MoveToken::Kind::XPlus:
      return Key::Right;
    case MoveToken::Kind::XMinus:
      return Key::Left;
    case MoveToken::Kind::ZPlus:
      return Key::Up;
    case MoveToken::Kind::ZMinus:
      return Key::Down;
    case MoveToken::Kind::Undo:
      return Key::Z;
    case MoveToken::Kind::Retry:
      return Key::R;
    case MoveToken::Kind::Wait:
      break;
  }
  return Key::Count;
}

}  // namespace

bool MoveDriver::IsIdle() const {
  return next >= moves.size() && settleFrames == 0 && !InputRouter::IsActionDoing() &&
         GameStateHandler::IsPlayingOrGameOver();
}

bool MoveDriver::ReadyFor(const MoveToken& token) const {
  if (InputRouter::IsActionDoing()) return false;
  switch (token.kind) {
    case MoveToken::Kind::Undo:
    case MoveToken::Kind::Retry:
      return GameStateHandler::IsPlayingOrGameOver();
    case MoveToken::Kind::Wait:
      return true;
    default:
      return GameStateHandler::IsPlaying();
  }
}

void MoveDriver::Update() {
  if (settleFrames > 0) {
    --settleFrames;
    return;
  }
  if (next >= moves.size()) return;
  const MoveToken& token = moves[next];
  if (!ReadyFor(token)) {
    readyFrames = 0;
    return;
  }
  if (token.kind == MoveToken::Kind::Wait) {
    waited += Engine::I().GetTime().DeltaTime();
    if (waited + 1e-9 < token.seconds) return;
    waited = 0;
    ++next;
    return;
  }
  // One frame after the game became ready, like the solution playback.
  if (++readyFrames < 2) return;
  Issue(token);
  ++next;
  readyFrames = 0;
  // The key reaches the game on the next frame, after this component has run: give the
  // turn that long to start before the game counts as ready again.
  settleFrames = 2;
}

void MoveDriver::Issue(const MoveToken& token) {
  if (token.kind == MoveToken::Kind::Retry) {
    GameStateHandler::OnRetry();
    return;
  }
  Engine::I().GetInput().InjectKeyTap(KeyOf(token.kind));
}

}  // namespace tw

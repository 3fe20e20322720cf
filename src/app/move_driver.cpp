#include "app/move_driver.h"

#include <fmt/format.h>

#include "common/services/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "game/flow/game_scene.h"
#include "game/input/input_controller.h"
#include "game/input/input_router.h"
#include "game/model/direction.h"
#include "game/state/game_state_handler.h"

namespace tw {

namespace {

// Rounding slack for summed frame times: 60 steps of 1/60 s must make one second.
constexpr double WAIT_EPSILON = 1e-9;

std::optional<GridPos> DirectionOf(MoveToken::Kind kind) {
  switch (kind) {
    case MoveToken::Kind::XPlus:
      return Direction::XPlus;
    case MoveToken::Kind::XMinus:
      return Direction::XMinus;
    case MoveToken::Kind::ZPlus:
      return Direction::ZPlus;
    case MoveToken::Kind::ZMinus:
      return Direction::ZMinus;
    default:
      return std::nullopt;
  }
}

bool GameSceneOnScreen() {
  return Engine::I().GetWorld().ActiveScene().Name() == GameScene::SceneName();
}

}  // namespace

MoveToken MoveTokenOf(InputType input) {
  switch (input) {
    case InputType::XPlus:
      return {MoveToken::Kind::XPlus};
    case InputType::XMinus:
      return {MoveToken::Kind::XMinus};
    case InputType::ZPlus:
      return {MoveToken::Kind::ZPlus};
    case InputType::ZMinus:
      return {MoveToken::Kind::ZMinus};
  }
  return {MoveToken::Kind::XPlus};
}

std::string MoveTokenName(const MoveToken& token) {
  switch (token.kind) {
    case MoveToken::Kind::XPlus:
      return "+x";
    case MoveToken::Kind::XMinus:
      return "-x";
    case MoveToken::Kind::ZPlus:
      return "+z";
    case MoveToken::Kind::ZMinus:
      return "-z";
    case MoveToken::Kind::Undo:
      return "undo";
    case MoveToken::Kind::Retry:
      return "retry";
    case MoveToken::Kind::Wait:
      return fmt::format("wait:{}", token.seconds);
  }
  return "?";
}

bool GameWaitsForPlayer() {
  if (!GameSceneOnScreen()) return !SceneLoader::IsLoading();
  return GameStateHandler::IsPlayingOrGameOver() && !InputRouter::IsActionDoing();
}

bool MoveDriver::IsIdle() const {
  return next >= moves.size() && settleFrames == 0 && GameWaitsForPlayer();
}

bool MoveDriver::ReadyFor(const MoveToken& token) {
  if (!GameSceneOnScreen() || InputRouter::IsActionDoing()) return false;
  switch (token.kind) {
    case MoveToken::Kind::Wait:
      return true;
    case MoveToken::Kind::Undo:
    case MoveToken::Kind::Retry:
      return GameStateHandler::IsPlayingOrGameOver();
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
  // Another scene took over for good (stage select after a clear): nothing left can be
  // played, so say so rather than wait for a stage that is not coming back.
  if (!GameSceneOnScreen() && !SceneLoader::IsLoading()) {
    dropped = moves.size() - next;
    Log::Warning(fmt::format("--moves: the stage was left with {} token(s) not played, from \"{}\"",
                             dropped, MoveTokenName(moves[next])));
    next = moves.size();
    return;
  }
  const MoveToken& token = moves[next];
  // A lost game waits for an undo or a retry and never plays on by itself: moves now could
  // only hold the rest of the script up. The moves up to the next other token go together.
  if (DirectionOf(token.kind) &&
      GameStateHandler::Current() == GameStateHandler::GameState::GameOver &&
      !InputRouter::IsActionDoing()) {
    const size_t first = next;
    while (next < moves.size() && DirectionOf(moves[next].kind)) ++next;
    skipped += next - first;
    Log::Warning(fmt::format("--moves: {} move(s) from \"{}\" (token {}) skipped: the game is over",
                             next - first, MoveTokenName(moves[first]), first + 1));
    return;
  }
  if (!ReadyFor(token)) return;
  if (token.kind == MoveToken::Kind::Wait) {
    waited += Engine::I().GetTime().DeltaTime();
    if (waited + WAIT_EPSILON < token.seconds) return;
    waited = 0;
    ++next;
    return;
  }
  settleFrames = Issue(token);
  ++next;
}

int MoveDriver::Issue(const MoveToken& token) {
  // Every token goes in as the solution playback's do, past the keyboard: a panel or card
  // over the stage holds the player's keys, not the script's.
  if (std::optional<GridPos> direction = DirectionOf(token.kind)) {
    // The router admits it at once and marks the turn as running.
    InputController::OnDebugMove(*direction);
    return 0;
  }
  if (token.kind == MoveToken::Kind::Retry) {
    GameStateHandler::OnRetry();
  } else {
    InputController::OnDebugUndo();
  }
  // The game takes it in this frame; the next token waits a frame, as after a key.
  return 1;
}

}  // namespace tw

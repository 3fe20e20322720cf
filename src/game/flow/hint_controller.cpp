/*
 * Searches the current position for a hint and shows it as a pulsing move button or a message.
 * After an action or undo, a changed step count starts a quiet search; Request starts one on
 * demand or marks the running one as asked for. Update advances it a slice per frame, and RunSlice
 * passes the finished result to Deliver. Input and undo end the search and clear the display,
 * while load, initialize and retry also drop the stage and history. The search object moves
 * between search and parked for reuse.
 */
#include "game/flow/hint_controller.h"

#include "common/kit/modal_layer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/flow/hint_message_view.h"
#include "game/flow/live_puzzle.h"
#include "game/input/input_router.h"
#include "game/input/move_button.h"
#include "game/input/undo_event_handler.h"
#include "game/model/model_provider.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"

namespace tw {

namespace {

Subject<Hint>& HintSubject() {
  static Subject<Hint> subject;
  return subject;
}

}  // namespace

HintController::HintController(std::array<MoveButton*, 4> buttons, HintMessageView* message)
    : message(message) {
  for (std::size_t i = 0; i < buttons.size(); ++i) moveButtons[i] = buttons[i];
}

Observable<Hint> HintController::OnHint() {
  return HintSubject().AsObservable();
}

void HintController::Awake() {
  GameStateHandler::OnLoadEvent().Subscribe([this] { Reset(); }).AddTo(*this);
  GameStateHandler::OnInitializeEvent().Subscribe([this] { Reset(); }).AddTo(*this);
  GameStateHandler::OnRetryEvent().Subscribe([this] { Reset(); }).AddTo(*this);
  GameStateHandler::OnPlayEvent().Subscribe([this] { Prepare(); }).AddTo(*this);
  // A move, also a refused one, answers the hint; the position it leaves is searched anew.
  InputRouter::OnGameInput()
      .Subscribe([this] {
        StopPulse();
        if (HintMessageView* m = message.Get()) m->Hide();
        ParkSearch();
      })
      .AddTo(*this);
  InputRouter::OnActionEnd().Subscribe([this] { AfterPositionChanged(); }).AddTo(*this);
  UndoEventHandler::UndoPerformedObservable()
      .Subscribe([this] {
        StopPulse();
        if (HintMessageView* m = message.Get()) m->Hide();
        ParkSearch();
        AfterPositionChanged();
      })
      .AddTo(*this);
}

void HintController::Reset() {
  StopPulse();
  if (HintMessageView* m = message.Get()) m->Hide();
  search.reset();
  parked.reset();
  announce = false;
  stage.reset();
  history.clear();
  // A count of 0 differs from -1, so the first sync after a reset reports a change.
  stepsAtLastSync = -1;
  lostNoticeShown = false;
}

bool HintController::EnsureStage() {
  if (stage) return true;
  std::string error;
  // Built on first need and kept until Reset; a failed build is logged and tried again on the next
  // call.
  stage = LivePuzzle::Stage(error);
  if (!stage) Log::Warning("ヒントの準備ができません: " + error);
  return stage.has_value();
}

void HintController::Prepare() {
  if (!EnsureStage() || search || parked) return;
  // Made and parked before the first turn, whose check then only restarts it: a frame of
  // play allocates nothing.
  parked =
      std::make_unique<HintSearch>(*stage, std::vector{PuzzleState::Initial(*stage)}, MAX_STATES);
}

bool HintController::SyncHistory() {
  if (!EnsureStage()) return false;
  const std::optional<PuzzleState> now = LivePuzzle::State(*stage);
  if (!now) return false;
  const int steps = UndoManager::StepCount();
  const std::size_t before = static_cast<std::size_t>(std::max(steps, 0));
  // Positions from undone steps are cut off before the current one is added: with 5 stored and the
  // count back at 3, 3 remain and the current one becomes the fourth. A repeated sync at the same
  // count replaces the last entry instead of duplicating it.
  if (history.size() > before) history.resize(before);
  history.push_back(*now);
  const bool changed = steps != stepsAtLastSync;
  stepsAtLastSync = steps;
  return changed;
}

void HintController::AfterPositionChanged() {
  if (!GameStateHandler::IsPlaying() || ModelProvider::PlayerModel() == nullptr) return;
  // The start of an attempt can always win; only a position a move led to is checked.
  if (SyncHistory() && stepsAtLastSync > 0) StartSearch(false);
}

void HintController::Request() {
  if (ModalLayer::AnyOpen() || !GameStateHandler::IsPlayingOrGameOver() ||
      InputRouter::IsActionDoing()) {
    return;
  }
  if (search) {
    // The check after the last turn searches this very position already.
    announce = true;
  } else {
    // The result is ignored, since a request searches even when the step count has not changed.
    SyncHistory();
    StartSearch(true);
  }
  RunSlice();
}

void HintController::StartSearch(bool requested) {
  if (!stage || history.empty()) return;
  if (parked) {
    // The move empties parked, so a search is either running or parked, and Restart gives it the
    // new history.
    search = std::move(parked);
    search->Restart(history);
  } else {
    search = std::make_unique<HintSearch>(*stage, history, MAX_STATES);
  }
  announce = requested;
}

void HintController::ParkSearch() {
  // A search that has expanded more than KEPT_SEARCH_STATES is not kept; the reset below destroys
  // it and the next start builds a new one.
  if (search && search->StatesExpanded() <= KEPT_SEARCH_STATES) parked = std::move(search);
  search.reset();
}

void HintController::Update() {
  const Input& input = Engine::I().GetInput();
  if (!ModalLayer::AnyOpen() && (input.GetKeyDown(Key::H) || input.GetPadDown(PadButton::X))) {
    Request();
  }
  if (search) RunSlice();
}

void HintController::RunSlice() {
  if (!search) return;
  const int64_t frame = Engine::I().GetTime().FrameCount();
  // Request and Update can both come here in one frame; only the first call does any work.
  if (frame == sliceFrame) return;
  sliceFrame = frame;
  if (!search->Run(statesPerFrame)) return;
  // Copied out first, because ParkSearch may destroy the search that holds the result.
  const Hint hint = *search->Result();
  const bool requested = announce;
  ParkSearch();
  announce = false;
  Deliver(hint, requested);
}

void HintController::Deliver(const Hint& hint, bool requested) {
  HintMessageView* m = message.Get();
  switch (hint.kind) {
    case Hint::Kind::Move:
      lostNoticeShown = false;
      if (requested) {
        if (m) m->Hide();
        StartPulse(hint.move);
      }
      break;
    case Hint::Kind::Stuck:
      // A quiet check shows the notice once, until a Move result or a reset clears the flag; a
      // request shows it each time.
      if (m && (requested || !lostNoticeShown)) m->Show(hint.undos, !requested);
      lostNoticeShown = true;
      break;
    case Hint::Kind::Unknown:
      if (requested) Log::Info("ヒントの探索が上限に達しました");
      break;
  }
  if (requested) HintSubject().OnNext(hint);
}

void HintController::StartPulse(InputType move) {
  StopPulse();
  // The move's value is the index, so the constructor's array must list the buttons in InputType
  // order.
  MoveButton* button = moveButtons[static_cast<std::size_t>(move)].Get();
  if (!button) return;
  pulsing = move;
  // The loop count of -1 repeats without end, so the pulse lasts until StopPulse kills it.
  pulse = Tweens::Scale(button->GetTransform(), PULSE_SCALE, PULSE_HALF_PERIOD)
              .SetEase(Ease::InOutQuart)
              .SetLoops(-1, LoopType::Yoyo)
              .SetLink(*button);
}

void HintController::StopPulse() {
  pulse.Kill();
  if (pulsing) {
    if (MoveButton* button = moveButtons[static_cast<std::size_t>(*pulsing)].Get()) {
      // The pulse can be killed at any point of its swing, so the scale is put back by hand.
      button->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
  }
  pulsing.reset();
}

}  // namespace tw

/*
 * Routes keys and pad buttons to whichever view is on show. Update polls the keyboard and the
 * directional pad, while Awake subscribes to the pad's confirm and back actions; both end in
 * Navigate, Submit and Cancel. An open debug panel comes before the screens on both paths. The
 * views do the actual work through their own buttons, so input follows the same route as a tap.
 */
#include "select/stage_select_input_listener.h"

#include "common/kit/pad_actions.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"
#include "select/stage_group_select_view.h"
#include "select/stage_select_canvas.h"
#include "select/stage_select_debug_button.h"
#include "select/stage_select_debug_canvas.h"
#include "select/stage_select_view.h"

namespace tw {

StageSelectInputListener::StageSelectInputListener(StageSelectCanvas* canvas,
                                                   StageSelectDebugButton* debugButton)
    : canvas(canvas), debugButton(debugButton) {}

void StageSelectInputListener::Update() {
  // A text field being typed in keeps every key.
  if (EventSystem::KeyboardTaken()) return;
  const Input& input = Engine::I().GetInput();
  if (StageSelectDebugButton* debug = debugButton.Get(); debug && debug->IsPanelOpen()) {
    if (input.GetKeyDown(Key::Escape)) debug->Panel()->Object().SetActive(false);
    // Leaves even when Escape was not pressed, so that no key reaches the screens behind the
    // panel.
    return;
  }
  if (input.GetKeyDown(Key::Left) || input.GetPadDown(PadButton::DPadLeft)) Navigate({-1, 0});
  if (input.GetKeyDown(Key::Right) || input.GetPadDown(PadButton::DPadRight)) Navigate({1, 0});
  if (input.GetKeyDown(Key::Up) || input.GetPadDown(PadButton::DPadUp)) Navigate({0, 1});
  if (input.GetKeyDown(Key::Down) || input.GetPadDown(PadButton::DPadDown)) Navigate({0, -1});
  // What Tab or a pointer put the UI's own focus on is pressed by the focus itself.
  const EventSystem* events = EventSystem::Current();
  // Read after the arrows, because Navigate clears the UI focus: an arrow and Enter in one frame
  // press the newly focused stage.
  const bool uiFocus = events && events->Focus().Focused();
  if (!uiFocus && (input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::Space))) Submit();
  if (input.GetKeyDown(Key::Escape) || input.GetKeyDown(Key::Backspace)) Cancel();
}

void StageSelectInputListener::Awake() {
  // A gamepad's A and B, as Enter and Escape.
  PadActions::ConfirmObservable()
      .Subscribe([this] {
        if (debugButton && debugButton->IsPanelOpen()) return;
        EventSystem* events = EventSystem::Current();
        if (events && events->Focus().Focused()) {
          // The pad has to press the UI's focused object explicitly, whereas for the keyboard
          // Update leaves Enter to the focus.
          events->Focus().Submit();
        } else {
          Submit();
        }
      })
      .AddTo(*this);
  PadActions::BackObservable()
      .Subscribe([this] {
        if (StageSelectDebugButton* debug = debugButton.Get(); debug && debug->IsPanelOpen()) {
          debug->Panel()->Object().SetActive(false);
          // One press closes the panel and stops there, without also going back a screen.
          return;
        }
        Cancel();
      })
      .AddTo(*this);
}

void StageSelectInputListener::DropUiFocus() {
  if (EventSystem* events = EventSystem::Current()) events->Focus().SetFocus(nullptr);
}

void StageSelectInputListener::Navigate(glm::ivec2 direction) {
  StageSelectCanvas* c = canvas.Get();
  if (!c) return;
  // The screens' own focus takes over from the UI's.
  DropUiFocus();
  if (c->GroupView().IsOnShow()) {
    // Pages run sideways, so up and down do nothing on the picker.
    if (direction.x != 0) c->GroupView().ChangePageBy(direction.x);
    return;
  }
  c->MapView().MoveFocus(direction);
}

void StageSelectInputListener::Submit() {
  StageSelectCanvas* c = canvas.Get();
  if (!c) return;
  if (c->GroupView().IsOnShow()) {
    c->GroupView().PressCurrentPage();
    return;
  }
  // Reached whenever the picker is not on show; the map checks IsOnShow itself, so a press during
  // its own fade-out is dropped.
  c->MapView().PressFocused();
}

void StageSelectInputListener::Cancel() {
  StageSelectCanvas* c = canvas.Get();
  if (!c) return;
  if (c->GroupView().IsOnShow()) {
    c->GroupView().PressBack();
    return;
  }
  c->MapView().PressBack();
}

}  // namespace tw

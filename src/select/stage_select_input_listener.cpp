#include "select/stage_select_input_listener.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "select/stage_group_select_view.h"
#include "select/stage_select_canvas.h"
#include "select/stage_select_view.h"

namespace tw {

StageSelectInputListener::StageSelectInputListener(StageSelectCanvas* canvas) : canvas(canvas) {}

void StageSelectInputListener::Update() {
  // A text field being typed in keeps every key.
  if (EventSystem::KeyboardTaken()) return;
  const Input& input = Engine::I().GetInput();
  if (input.GetKeyDown(Key::Left)) Navigate({-1, 0});
  if (input.GetKeyDown(Key::Right)) Navigate({1, 0});
  if (input.GetKeyDown(Key::Up)) Navigate({0, 1});
  if (input.GetKeyDown(Key::Down)) Navigate({0, -1});
  // What Tab or a pointer put the UI's own focus on is pressed by the focus itself.
  const EventSystem* events = EventSystem::Current();
  const bool uiFocus = events && events->Focus().Focused();
  if (!uiFocus && (input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::Space))) Submit();
  if (input.GetKeyDown(Key::Escape) || input.GetKeyDown(Key::Backspace)) Cancel();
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

/*
 * Runs button actions behind a guard whose state, the last accepted button and its time, is shared
 * by the whole process. The first OnClick on a button creates its action list and a single click
 * subscription; later calls only append, so a press is checked once and then runs the whole list.
 * OnClickForce subscribes each action by itself and skips the check, yet still updates the shared
 * state.
 */
#include "common/kit/button_extensions.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"

namespace tw {

namespace {

struct GuardState {
  Ref<Button> preClickedButton;
  double preClickedTime = 0;
  std::map<const Button*, std::vector<std::function<void()>>> buttonActionDictionary;
};

// Never freed: buttons removed while the process shuts down still reach it.
GuardState& State() {
  static GuardState* state = new GuardState();
  return *state;
}

double Now() {
  return Engine::I().GetTime().TimeSinceStart();
}

void MarkClicked(Button& button) {
  State().preClickedButton = &button;
  State().preClickedTime = Now();
}

}  // namespace

void ButtonExtensions::OnClick(Button* button, std::function<void()> onClick) {
  if (!Require(button, "buttonがnullです")) return;
  auto& dictionary = State().buttonActionDictionary;
  if (dictionary.find(button) == dictionary.end()) {
    dictionary[button];
    SetEvents(*button);
  }
  dictionary[button].push_back(std::move(onClick));
}

void ButtonExtensions::OnClickForce(Button* button, std::function<void()> onClick) {
  if (!Require(button, "buttonがnullです")) return;
  Ref<Button> ref(button);
  button->OnClickEvent()
      .Subscribe([ref, onClick = std::move(onClick)] {
        if (onClick) onClick();
        // The action may have removed the button, so it is looked up again before it is marked.
        if (Button* b = ref.Get()) MarkClicked(*b);
      })
      .AddTo(*button);
}

void ButtonExtensions::SetEvents(Button& button) {
  Ref<Button> ref(&button);
  button.OnClickEvent()
      .Subscribe([ref] {
        if (Button* b = ref.Get()) OnClickInternal(*b);
      })
      .AddTo(button);
  // The entry goes with the button, so a later button at the same address starts clean.
  const Button* key = &button;
  // The pointer serves only as a map key here and is not followed.
  Subscription([key] { State().buttonActionDictionary.erase(key); }).AddTo(button);
}

void ButtonExtensions::OnClickInternal(Button& button) {
  GuardState& state = State();
  // The time of a button that is gone must not hold back the next press.
  if (!state.preClickedButton) {
    state.preClickedButton.Reset();
    state.preClickedTime = 0;
  }
  const double elapsed = Now() - state.preClickedTime;
  const bool same = state.preClickedButton.Get() == &button;
  // With A accepted at 10.0 s, B is dropped at 10.4 and runs at 10.5; A itself, with no B between,
  // waits until 11.0. A refused press leaves the time alone, so repeated pressing does not
  // lengthen the wait.
  if (elapsed < OTHER_THRESHOLD && !same) return;
  if (elapsed < THRESHOLD && same) return;
  auto it = state.buttonActionDictionary.find(&button);
  if (it == state.buttonActionDictionary.end()) return;
  // A copy: an action may register more actions on this button.
  const std::vector<std::function<void()>> actions = it->second;
  for (const auto& action : actions) {
    if (action) action();
  }
  MarkClicked(button);
}

Button* ButtonExtensions::PreClickedButton() {
  return State().preClickedButton.Get();
}

double ButtonExtensions::PreClickedTime() {
  return State().preClickedTime;
}

int ButtonExtensions::ActionCount(const Button* button) {
  auto& dictionary = State().buttonActionDictionary;
  // Looked up with find, since operator[] would add an entry and OnClick would then take the
  // button as already wired.
  auto it = dictionary.find(button);
  return it == dictionary.end() ? 0 : static_cast<int>(it->second.size());
}

void ButtonExtensions::ResetGuard() {
  State().preClickedButton.Reset();
  State().preClickedTime = 0;
}

}  // namespace tw

/*
 * Answers InputController's polling from the on-screen buttons. The first poll finds the
 * IPressButton on each assigned object and caches it with its direction; later polls only read
 * those entries. A button that was missing keeps an entry without a component, which reads as not
 * pressed.
 */
#include "game/input/mobile_input_listener.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/input/i_press_button.h"
#include "game/model/direction.h"

namespace tw {

MobileInputListener::Entry MobileInputListener::Find(SceneObject* object, GridPos direction,
                                                     const char* name) {
  Entry entry{nullptr, nullptr, direction};
  if (!Require(object, "buttonがnullです: ", name)) return entry;
  for (const auto& c : object->Components()) {
    // IPressButton is not a Component type, so it is found by casting each component.
    if (auto* press = dynamic_cast<IPressButton*>(c.get())) {
      entry.component = c.get();
      entry.button = press;
      return entry;
    }
  }
  Log::Error(std::string("IPressButtonが見つかりません: ") + object->Name());
  return entry;
}

void MobileInputListener::Cache() {
  if (isCached) return;
  // Set before the lookups, so a missing button is searched for once and not on every poll.
  isCached = true;
  pressButtonDirections = {
      Find(gameInputXPlusButton.Get(), Direction::XPlus, "gameInputXPlusButton"),
      Find(gameInputXMinusButton.Get(), Direction::XMinus, "gameInputXMinusButton"),
      Find(gameInputZPlusButton.Get(), Direction::ZPlus, "gameInputZPlusButton"),
      Find(gameInputZMinusButton.Get(), Direction::ZMinus, "gameInputZMinusButton"),
  };
  Button* undo = gameInputUndoButton.Get();
  undoButton = Find(undo ? &undo->Object() : nullptr, Direction::Neutral, "gameInputUndoButton");
}

GridPos MobileInputListener::GetMoveInput() {
  Cache();
  for (const Entry& e : pressButtonDirections) {
    if (e.component && e.button->IsPressing()) return e.direction;
  }
  return Direction::Neutral;
}

bool MobileInputListener::GetUndoInput() {
  Cache();
  const Button* undo = gameInputUndoButton.Get();
  // UndoButton does not cancel its press when it stops being interactable, so that is checked
  // here.
  if (!undo || !undo->Interactable()) return false;
  return undoButton.component && undoButton.button->IsPressing();
}

}  // namespace tw

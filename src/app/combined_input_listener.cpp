#include "app/combined_input_listener.h"

#include "game/model/direction.h"

namespace tw {

CombinedInputListener::CombinedInputListener(IInputListener* first, Component* firstComponent,
                                             IInputListener* second, Component* secondComponent)
    : listeners{first, second}, components{firstComponent, secondComponent} {}

IInputListener* CombinedInputListener::Source(int i) const {
  // A removed listener is not read.
  return components[i] ? listeners[i] : nullptr;
}

GridPos CombinedInputListener::GetMoveInput() {
  // Both are asked every frame, as InputController asks a single listener.
  GridPos moves[2] = {Direction::Neutral, Direction::Neutral};
  for (int i = 0; i < 2; ++i) {
    if (IInputListener* l = Source(i)) moves[i] = l->GetMoveInput();
  }
  return moves[0] != Direction::Neutral ? moves[0] : moves[1];
}

bool CombinedInputListener::GetUndoInput() {
  bool undo = false;
  for (int i = 0; i < 2; ++i) {
    if (IInputListener* l = Source(i)) undo = l->GetUndoInput() || undo;
  }
  return undo;
}

}  // namespace tw

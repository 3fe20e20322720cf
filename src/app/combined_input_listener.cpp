#include "app/combined_input_listener.h"

#include "game/model/direction.h"

namespace tw {

CombinedInputListener::CombinedInputListener(std::vector<Source> sourceList)
    : sources(std::move(sourceList)) {
  for (const Source& s : sources) alive.emplace_back(s.component);
}

GridPos CombinedInputListener::GetMoveInput() {
  // Every source is asked every frame, as InputController asks a single listener.
  GridPos move = Direction::Neutral;
  for (size_t i = 0; i < sources.size(); ++i) {
    if (!alive[i]) continue;  // a removed listener is not read
    const GridPos m = sources[i].listener->GetMoveInput();
    if (move == Direction::Neutral) move = m;
  }
  return move;
}

bool CombinedInputListener::GetUndoInput() {
  bool undo = false;
  for (size_t i = 0; i < sources.size(); ++i) {
    if (alive[i] && sources[i].listener->GetUndoInput()) undo = true;
  }
  return undo;
}

}  // namespace tw

#pragma once

namespace tw {

// The moves of the current attempt, read off the undo history: each closed step is one turn
// that moved (a refused move records nothing), and the running turn counts from its first
// record, so a clear counts the turn that reached the goal. An undo takes one away, a stage
// start or retry empties the history, and a restored history restores the count with it.
// A turn that falls out or meets a spine is a move like any other until it is undone.
int CurrentMoveCount();

}  // namespace tw

#pragma once

namespace tw {

// SIGTERM and SIGINT become a quit request: the frame in progress finishes and the
// program tears down in order, as after a window close, instead of dying mid-frame.
void WatchTerminationSignals();
bool TerminationRequested();
// Forgets a request (a new run in the same process).
void ClearTerminationRequest();

}  // namespace tw

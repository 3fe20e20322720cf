#include "engine/platform/termination_signal.h"

#include <csignal>

namespace tw {

namespace {
volatile std::sig_atomic_t requested = 0;

extern "C" void OnTerminationSignal(int) {
  requested = 1;
}
}  // namespace

void WatchTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  // Restarted system calls: a signal never turns a read or write of a save into a failure.
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool TerminationRequested() {
  return requested != 0;
}

void ClearTerminationRequest() {
  requested = 0;
}

}  // namespace tw

/*
 * Writes one byte to the descriptor named in the environment at the first call, then closes it.
 */
#include "engine/platform/first_frame_signal.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tw {

void SignalFramePresented() {
  static bool signalled = false;
  if (signalled) return;
  signalled = true;
  const char* value = std::getenv(FIRST_FRAME_FD_VARIABLE);
  if (!value || !*value) return;
  char* end = nullptr;
  const long fd = std::strtol(value, &end, 10);
  // The whole value must be a number: "7" passes, "7x" does not.
  if (*end != '\0' || fd < 0 || fd > 1 << 20) return;
  const char byte = 1;
  ssize_t written = 0;
  do {
    written = write(static_cast<int>(fd), &byte, 1);
  } while (written < 0 && errno == EINTR);
  close(static_cast<int>(fd));
}

}  // namespace tw

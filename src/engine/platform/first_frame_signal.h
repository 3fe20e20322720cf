#pragma once

namespace tw {

// The environment variable naming a file descriptor (a pipe a benchmark holds) that learns
// when the first frame is on the screen: one byte is written to it and it is closed.
inline constexpr const char* FIRST_FRAME_FD_VARIABLE = "TW_FIRST_FRAME_FD";

// Call after each presented frame; only the first call per process writes. Without the
// variable, or with a value that is no descriptor, nothing happens.
void SignalFramePresented();

}  // namespace tw

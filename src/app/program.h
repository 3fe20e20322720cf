#pragma once

#include <string>
#include <vector>

namespace tw {

// The process exit code of a run that stopped (time limit, window closed) before the event
// named by --exit-on happened.
constexpr int EXIT_EVENT_NOT_REACHED = 3;

// The whole program: reads the command line, prepares the platform and runs the first
// scene. Returns the process exit code.
int RunProgram(const std::vector<std::string>& args);

// Registers every scene the program can show.
void RegisterScenes();

}  // namespace tw

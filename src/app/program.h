#pragma once

#include <string>
#include <vector>

namespace tw {

// The whole program: reads the command line, prepares the platform and runs the first
// scene. Returns the process exit code.
int RunProgram(const std::vector<std::string>& args);

// Registers every scene the program can show.
void RegisterScenes();

}  // namespace tw

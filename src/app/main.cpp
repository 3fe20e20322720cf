/*
 * Installs the SDL backend, then runs the program with the arguments after its name.
 */
#include <string>
#include <vector>

#include "app/program.h"
#include "engine/platform/platform_backend.h"
#include "platform/sdl/sdl_backend.h"

int main(int argc, char** argv) {
  tw::PlatformBackend::Install(&tw::SdlBackend());
  std::vector<std::string> args(argv + 1, argv + argc);
  return tw::RunProgram(args);
}

#include <SDL.h>

#include "engine/platform/executable_directory.h"

namespace tw {

std::filesystem::path ExecutableDirectory() {
  // SDL_GetBasePath needs no initialised subsystem.
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::filesystem::path dir(base);
  SDL_free(base);
  return dir;
}

}  // namespace tw

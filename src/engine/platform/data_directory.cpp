#include "engine/platform/data_directory.h"

#include <SDL.h>

#include <optional>
#include <system_error>

#include "engine/core/log.h"

namespace tw {

namespace {
std::optional<std::filesystem::path>& Chosen() {
  static std::optional<std::filesystem::path> dir;
  return dir;
}
}  // namespace

void SetDataDirectory(const std::filesystem::path& directory) {
  Chosen() = directory;
}

std::filesystem::path DataDirectory() {
  if (!Chosen()) {
    std::filesystem::path dir = ".";
    if (char* pref = SDL_GetPrefPath("Quorvin", "Tumbleweld")) {
      dir = pref;
      SDL_free(pref);
    } else {
      Log::Warning(std::string("no per-user folder, using the working folder: ") + SDL_GetError());
    }
    Chosen() = dir;
  }
  std::error_code ec;
  std::filesystem::create_directories(*Chosen(), ec);
  if (ec) Log::Error("cannot create the data folder " + Chosen()->string() + ": " + ec.message());
  return *Chosen();
}

}  // namespace tw

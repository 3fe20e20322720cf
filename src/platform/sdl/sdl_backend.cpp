/*
 * Answers the engine's platform queries through SDL, turning SDL's allocated C results into owned
 * C++ values and its failures into empty ones.
 */
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "platform/sdl/sdl_gyroscope.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_rumble.h"

namespace tw {

namespace {

class Backend : public PlatformBackend {
 public:
  std::unique_ptr<Platform> CreateWindowPlatform() override {
    return std::make_unique<SdlPlatform>();
  }

  std::optional<std::filesystem::path> UserDataFolder() override {
    // Named after the game alone (~/.local/share/tumbleweld on Linux).
    char* pref = SDL_GetPrefPath("", "tumbleweld");
    if (!pref) {
      Log::Warning(std::string("no per-user folder, using the working folder: ") + SDL_GetError());
      return std::nullopt;
    }
    // SDL ends the path with a separator, so parent_path only strips that: "/x/tumbleweld/"
    // becomes "/x/tumbleweld".
    std::filesystem::path dir = std::filesystem::path(pref).parent_path();
    SDL_free(pref);
    return dir;
  }

  std::filesystem::path ExecutableDirectory() override {
    // SDL_GetBasePath needs no initialised subsystem.
    char* base = SDL_GetBasePath();
    // An empty path means the folder is unknown.
    if (!base) return {};
    std::filesystem::path dir(base);
    SDL_free(base);
    return dir;
  }

  std::optional<std::string> PreferredLanguage() override {
    std::optional<std::string> result;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
      // The list ends with an entry whose language is null, so an empty list leaves result unset.
      // The country is dropped: en_US gives "en".
      if (locales[0].language) result = locales[0].language;
      // One free releases the whole list; result already holds its own copy.
      SDL_free(locales);
    }
    return result;
  }

  Rumble& DeviceRumble() override { return SdlControllerRumble(); }
  Gyroscope& DeviceGyroscope() override { return SdlSensorGyroscope(); }
};

}  // namespace

PlatformBackend& SdlBackend() {
  static Backend backend;
  return backend;
}

}  // namespace tw

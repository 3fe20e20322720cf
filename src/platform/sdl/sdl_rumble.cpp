#include <SDL.h>

#include <string>

#include "engine/core/log.h"
#include "platform/sdl/sdl_rumble.h"

namespace tw {

namespace {

// Rumbles the first connected game controller for the asked duration.
class SdlRumble : public Rumble {
 public:
  // No clean-up at exit: SDL_Quit closes the controllers itself, and closing one twice
  // would free it twice.

  void Vibrate(int milliseconds) override {
    if (milliseconds <= 0 || !Ready()) return;
    SDL_GameController* pad = FirstController();
    if (!pad) return;
    // A pad without motors answers -1: nothing to do.
    SDL_GameControllerRumble(pad, LOW_FREQUENCY, HIGH_FREQUENCY, static_cast<Uint32>(milliseconds));
  }

 private:
  static constexpr Uint16 LOW_FREQUENCY = 0xA000;
  static constexpr Uint16 HIGH_FREQUENCY = 0xFFFF;

  bool Ready() {
    if (initialized) return true;
    if (failed) return false;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      Log::Warning(std::string("no game controller support, vibration is off: ") + SDL_GetError());
      failed = true;
      return false;
    }
    initialized = true;
    return true;
  }

  SDL_GameController* FirstController() {
    if (controller && SDL_GameControllerGetAttached(controller)) return controller;
    if (controller) {
      SDL_GameControllerClose(controller);
      controller = nullptr;
    }
    // Hot-plugged pads show up once the joystick list is refreshed.
    SDL_JoystickUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (!SDL_IsGameController(i)) continue;
      controller = SDL_GameControllerOpen(i);
      if (controller) break;
    }
    return controller;
  }

  SDL_GameController* controller = nullptr;
  bool initialized = false;
  bool failed = false;
};

}  // namespace

Rumble& SdlControllerRumble() {
  static SdlRumble own;
  return own;
}

}  // namespace tw

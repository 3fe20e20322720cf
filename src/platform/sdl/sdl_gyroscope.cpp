#include <SDL.h>

#include <string>

#include "engine/core/log.h"
#include "platform/sdl/sdl_gyroscope.h"

namespace tw {

namespace {

// The first gyroscope SDL's sensor API knows; its angular speeds are summed into an
// attitude, since SDL reports turning rates and no orientation.
class SdlGyroscope : public Gyroscope {
 public:
  bool Enable() override {
    if (sensor) return true;
    // Without SDL's video there is no device to ask (headless runs).
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    if (!initialized) {
      if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
        Log::Warning(std::string("no sensor support: ") + SDL_GetError());
        return false;
      }
      initialized = true;
    }
    for (int i = 0; i < SDL_NumSensors(); ++i) {
      if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_GYRO) continue;
      sensor = SDL_SensorOpen(i);
      if (sensor) break;
    }
    attitude = glm::quat(1, 0, 0, 0);
    lastTicks = SDL_GetPerformanceCounter();
    return sensor != nullptr;
  }

  void Disable() override {
    if (sensor) SDL_SensorClose(sensor);
    sensor = nullptr;
  }

  std::optional<glm::quat> Attitude() override {
    if (!sensor) return std::nullopt;
    SDL_SensorUpdate();
    float rate[3] = {0, 0, 0};
    if (SDL_SensorGetData(sensor, rate, 3) != 0) return attitude;
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds =
        static_cast<double>(now - lastTicks) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastTicks = now;
    const glm::vec3 turn = glm::vec3(rate[0], rate[1], rate[2]) * static_cast<float>(seconds);
    const float angle = glm::length(turn);
    if (angle > 0.0f) attitude = glm::normalize(attitude * glm::angleAxis(angle, turn / angle));
    return attitude;
  }

 private:
  SDL_Sensor* sensor = nullptr;
  bool initialized = false;
  glm::quat attitude{1, 0, 0, 0};
  Uint64 lastTicks = 0;
};

}  // namespace

Gyroscope& SdlSensorGyroscope() {
  static SdlGyroscope own;
  return own;
}

}  // namespace tw

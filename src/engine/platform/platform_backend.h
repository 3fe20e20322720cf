#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tw {

class Gyroscope;
class Platform;
class Rumble;

// What the operating system back end of the build answers besides the running window. The
// program installs one at start (the SDL back end on desktop); without one there is no
// window, data goes to the working folder and the language is English.
class PlatformBackend {
 public:
  virtual ~PlatformBackend() = default;

  // The installed back end, or null. Not owned.
  static PlatformBackend* Installed();
  static void Install(PlatformBackend* backend);

  // A windowed platform, not yet open.
  virtual std::unique_ptr<Platform> CreateWindowPlatform() = 0;
  // The per-user folder for preferences and the save file; nullopt (and a logged reason)
  // when the system has none.
  virtual std::optional<std::filesystem::path> UserDataFolder() = 0;
  // The folder the running program was started from; empty when the system cannot tell.
  virtual std::filesystem::path ExecutableDirectory() = 0;
  // The first of the user's preferred languages as the system names it ("ja", "en");
  // nullopt when it cannot tell.
  virtual std::optional<std::string> PreferredLanguage() = 0;
  // The device's own rumble.
  virtual Rumble& DeviceRumble() = 0;
  // The device's gyroscope (one that has none says so when enabled).
  virtual Gyroscope& DeviceGyroscope() = 0;
};

}  // namespace tw

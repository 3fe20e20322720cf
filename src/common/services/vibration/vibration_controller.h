#pragma once

#include <cstdint>
#include <string_view>

namespace tw {

// Short haptic feedback on touches and events. Honours the player's vibration switch and
// drops requests that come faster than one per VIBRATE_THRESHOLD.
class VibrationController {
 public:
  enum class VibStrength : int32_t {
    None = 0,
    Weakest = 1,
    Weak = 2,
    Medium = 3,
    Strong = 4,
    Strongest = 5,
  };

  static constexpr double VIBRATE_THRESHOLD = 0.04;
  static constexpr std::string_view PREF_KEY_IS_VIBRATION = "IS_VIBRATION";

  static void Vibrate(VibStrength strength);
  // Lifts a running rate limit.
  static void Initialize();
  // False while the rate limit runs.
  static bool CanVibrate();

  // How long each strength vibrates (7 ms for a value outside the enumeration).
  static int32_t AndroidSystemSoundDuration(VibStrength strength);
  // The matching iOS system sound of each strength.
  static int32_t IOSSystemSoundId(VibStrength strength);
};

}  // namespace tw

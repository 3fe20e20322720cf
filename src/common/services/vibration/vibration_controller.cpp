/*
 * Turns a strength into a platform rumble, provided feedback is not silenced, the player's setting
 * allows it and the rate limit is open. Each accepted request closes the limit, which a timer or
 * the clock check in CanVibrate opens again.
 */
#include "common/services/vibration/vibration_controller.h"

#include "common/services/feedback_silence.h"
#include "common/services/prefs_manager.h"
#include "engine/core/engine.h"
#include "engine/platform/rumble.h"
#include "engine/reactive/reactive_scheduler.h"

namespace tw {

namespace {

struct VibrationState {
  bool canVibrate = true;
  // When the lock began (unscaled): a fresh engine drops the timer, and its clock restarts.
  double lockedAt = 0;
};

double Now() {
  return Engine::I().GetTime().UnscaledTimeSinceStart();
}

VibrationState& State() {
  static VibrationState state;
  return state;
}

}  // namespace

void VibrationController::Vibrate(VibStrength strength) {
  if (strength == VibStrength::None || FeedbackSilence::Active()) return;
  // A player who never touched the setting gets vibration. Refusals up to here leave the rate
  // limit as it was.
  if (!PrefsManager::GetBool(PREF_KEY_IS_VIBRATION, true)) return;
  if (!CanVibrate()) return;

  VibrationState& state = State();
  state.canVibrate = false;
  state.lockedAt = Now();
  // Real time: a slowed game must not stretch the haptic spacing.
  Engine::I()
      .GetReactive()
      .Timer(
          VIBRATE_THRESHOLD, [] { State().canVibrate = true; }, /*unscaled=*/true)
      .Forget();
  PlatformRumble().Vibrate(AndroidSystemSoundDuration(strength));
}

void VibrationController::Initialize() {
  State().canVibrate = true;
}

bool VibrationController::CanVibrate() {
  VibrationState& state = State();
  if (!state.canVibrate) {
    const double now = Now();
    // Opens the limit without the timer. A clock behind lockedAt has restarted; otherwise the
    // threshold must have passed: locked at 10.00, open from 10.04. The 1e-9 absorbs
    // floating-point rounding.
    if (now < state.lockedAt || now + 1e-9 >= state.lockedAt + VIBRATE_THRESHOLD) {
      state.canVibrate = true;
    }
  }
  return state.canVibrate;
}

int32_t VibrationController::AndroidSystemSoundDuration(VibStrength strength) {
  switch (strength) {
    case VibStrength::None:
      return 0;
    case VibStrength::Weakest:
      return 20;
    case VibStrength::Weak:
      return 100;
    case VibStrength::Medium:
      return 300;
    case VibStrength::Strong:
      return 600;
    case VibStrength::Strongest:
      return 1000;
  }
  // No default case above, so compilers can warn when a new strength is left out.
  return 7;
}

int32_t VibrationController::IOSSystemSoundId(VibStrength strength) {
  switch (strength) {
    case VibStrength::None:
      return 0;
    case VibStrength::Weakest:
      return 1161;
    case VibStrength::Weak:
      return 1519;
    case VibStrength::Medium:
      return 1520;
    case VibStrength::Strong:
      return 1521;
    case VibStrength::Strongest:
      return 1350;
  }
  return 1519;
}

}  // namespace tw

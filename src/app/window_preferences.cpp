/*
 * Carries the window's placement from one run to the next: Apply lays stored values over the
 * options, and Save stores a placement under the same keys. Both put sizes through one range
 * check, so a size that Save refuses is also ignored on reading.
 */
#include "app/window_preferences.h"

#include "common/services/prefs_manager.h"
#include "engine/platform/preference_store.h"

namespace tw::WindowPreferences {

namespace {
bool SaneSide(int value) {
  return value >= MIN_SIDE && value <= MAX_SIDE;
}
}  // namespace

void Apply(WindowOptions& options) {
  const int width = PrefsManager::GetInt(PREF_KEY_WINDOW_WIDTH, 0);
  const int height = PrefsManager::GetInt(PREF_KEY_WINDOW_HEIGHT, 0);
  // A missing key reads as 0 and fails the check, so a stored width without a height changes
  // neither.
  if (SaneSide(width) && SaneSide(height)) {
    options.width = width;
    options.height = height;
  }
  if (PrefsManager::HasKeyInt(PREF_KEY_WINDOW_X) && PrefsManager::HasKeyInt(PREF_KEY_WINDOW_Y)) {
    options.position = glm::ivec2(PrefsManager::GetInt(PREF_KEY_WINDOW_X, 0),
                                  PrefsManager::GetInt(PREF_KEY_WINDOW_Y, 0));
  }
  options.fullscreen = PrefsManager::GetBool(PREF_KEY_WINDOW_FULLSCREEN, options.fullscreen);
}

void Save(const WindowPlacement& placement) {
  // A size out of range, such as 0 x 0, leaves the stored one in place.
  if (SaneSide(placement.size.x) && SaneSide(placement.size.y)) {
    PrefsManager::SetInt(PREF_KEY_WINDOW_WIDTH, placement.size.x);
    PrefsManager::SetInt(PREF_KEY_WINDOW_HEIGHT, placement.size.y);
  }
  if (placement.position) {
    PrefsManager::SetInt(PREF_KEY_WINDOW_X, placement.position->x);
    PrefsManager::SetInt(PREF_KEY_WINDOW_Y, placement.position->y);
  }
  PrefsManager::SetBool(PREF_KEY_WINDOW_FULLSCREEN, placement.fullscreen);
  PreferenceStore::I().Save();
}

}  // namespace tw::WindowPreferences

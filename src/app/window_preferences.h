#pragma once

#include "engine/platform/platform.h"

namespace tw {

// The window's size, position and fullscreen state, kept with the preferences so that the
// next start opens the window as this one was left.
namespace WindowPreferences {

inline constexpr const char* PREF_KEY_WINDOW_WIDTH = "WINDOW_WIDTH";
inline constexpr const char* PREF_KEY_WINDOW_HEIGHT = "WINDOW_HEIGHT";
inline constexpr const char* PREF_KEY_WINDOW_X = "WINDOW_X";
inline constexpr const char* PREF_KEY_WINDOW_Y = "WINDOW_Y";
inline constexpr const char* PREF_KEY_WINDOW_FULLSCREEN = "WINDOW_FULLSCREEN";

// Sizes outside this range are not the player's choice (a broken file): the default stays.
inline constexpr int MIN_SIDE = 100;
inline constexpr int MAX_SIDE = 16384;

// Puts the remembered placement into `options`; what is missing or broken keeps its value.
void Apply(WindowOptions& options);
// Stores `placement` and writes the preferences file.
void Save(const WindowPlacement& placement);

}  // namespace WindowPreferences

}  // namespace tw

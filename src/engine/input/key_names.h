#pragma once

#include <optional>
#include <string_view>

#include "engine/input/input.h"

namespace tw {

// The name of each key as SDL names it ("Return", "Left Shift", "Z"), so a key named on a
// command line reads the same with and without a window.
const char* KeyName(Key key);
// The key of that name, in any case; nothing for a name the game does not read.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace tw

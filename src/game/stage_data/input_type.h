#pragma once

#include <cstdint>
#include <optional>

namespace tw {

// One move of the player: a horizontal direction. The values are stored in stage files.
enum class InputType : int32_t {
  XPlus = 0,   // (+1, 0, 0)
  XMinus = 1,  // (-1, 0, 0)
  ZPlus = 2,   // (0, 0, +1)
  ZMinus = 3,  // (0, 0, -1)
};

// The input of a stored value, or nothing for a value outside 0..3.
std::optional<InputType> InputTypeFromInt(int value);
// "XPlus", "XMinus", "ZPlus", "ZMinus".
const char* InputTypeName(InputType input);

}  // namespace tw

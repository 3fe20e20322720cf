/*
 * Turns stored move numbers into inputs and inputs into their names; a number outside 0 to 3 gives
 * nothing, so the cast yields only named inputs.
 */
#include "game/stage_data/input_type.h"

namespace tw {

std::optional<InputType> InputTypeFromInt(int value) {
  if (value < 0 || value > 3) return std::nullopt;
  return static_cast<InputType>(value);
}

const char* InputTypeName(InputType input) {
  switch (input) {
    case InputType::XPlus:
      return "XPlus";
    case InputType::XMinus:
      return "XMinus";
    case InputType::ZPlus:
      return "ZPlus";
    case InputType::ZMinus:
      return "ZMinus";
  }
  return "Unknown";
}

}  // namespace tw

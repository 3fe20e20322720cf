#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tw {

enum class SEClipName : int32_t {
  None = 0,
  BUTTON_POSITIVE = 1,
  BUTTON_NEGATIVE = 2,
  BUTTON_SPECIAL = 3,
  PLAYER_ROTATE = 4,
  SHOW_PLAYER = 5,
  FUSION = 6,
  UNFUSION = 7,
  GOAL_PLAYER_UP = 8,
  GOAL_PLAYER_DOWN = 9,
  GOAL_PLAYER_HIDE = 10,
  SHOW_STAGE = 11,
  FIT_GROUP_ITEM = 12,
  UNDO = 13,
  CUTTER_UP = 14,
  LIFT_UP = 15,
  GAME_OVER = 16,
  UNLOCK = 17,
};

// Every effect that can be played (all members but None), in value order.
std::span<const SEClipName> AllSEClipNames();
std::string_view ToString(SEClipName name);
std::optional<SEClipName> ParseSEClipName(std::string_view text);

}  // namespace tw

/*
 * Names the music tracks and declares their conversion to and from text, where parsing may give
 * nothing.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tw {

enum class BGMClipName : int32_t {
  None = 0,
  MainGame = 1,
};

std::string_view ToString(BGMClipName name);
std::optional<BGMClipName> ParseBGMClipName(std::string_view text);

}  // namespace tw

/*
 * Maps music and effect names to text and back through two constant tables, searched from the
 * front. The public conversions are thin calls to the templates Lookup and Parse. A third array,
 * derived at compile time, lists the effects without None.
 */
#include <array>
#include <utility>

#include "common/services/audio/bgm_clip_name.h"
#include "common/services/audio/se_clip_name.h"

namespace tw {

namespace {
constexpr std::array<std::pair<BGMClipName, std::string_view>, 2> BGM_NAMES{{
    {BGMClipName::None, "None"},
    {BGMClipName::MainGame, "MainGame"},
}};

// The size is written by hand and must grow with the entries: too small does not compile, too
// large adds None entries with empty text.
constexpr std::array<std::pair<SEClipName, std::string_view>, 18> SE_NAMES{{
    {SEClipName::None, "None"},
    {SEClipName::BUTTON_POSITIVE, "BUTTON_POSITIVE"},
    {SEClipName::BUTTON_NEGATIVE, "BUTTON_NEGATIVE"},
    {SEClipName::BUTTON_SPECIAL, "BUTTON_SPECIAL"},
    {SEClipName::PLAYER_ROTATE, "PLAYER_ROTATE"},
    {SEClipName::SHOW_PLAYER, "SHOW_PLAYER"},
    {SEClipName::FUSION, "FUSION"},
    {SEClipName::UNFUSION, "UNFUSION"},
    {SEClipName::GOAL_PLAYER_UP, "GOAL_PLAYER_UP"},
    {SEClipName::GOAL_PLAYER_DOWN, "GOAL_PLAYER_DOWN"},
    {SEClipName::GOAL_PLAYER_HIDE, "GOAL_PLAYER_HIDE"},
    {SEClipName::SHOW_STAGE, "SHOW_STAGE"},
    {SEClipName::FIT_GROUP_ITEM, "FIT_GROUP_ITEM"},
    {SEClipName::UNDO, "UNDO"},
    {SEClipName::CUTTER_UP, "CUTTER_UP"},
    {SEClipName::LIFT_UP, "LIFT_UP"},
    {SEClipName::GAME_OVER, "GAME_OVER"},
    {SEClipName::UNLOCK, "UNLOCK"},
}};

constexpr auto PLAYABLE_SE = [] {
  std::array<SEClipName, SE_NAMES.size() - 1> out{};
  // Starts at 1 to leave out None, which therefore has to stay first; 18 entries give 17 playable
  // names.
  for (size_t i = 1; i < SE_NAMES.size(); ++i) out[i - 1] = SE_NAMES[i].first;
  return out;
}();

template <class Table, class E>
std::string_view Lookup(const Table& table, E value) {
  for (const auto& [e, text] : table) {
    if (e == value) return text;
  }
  // A value outside the table still gives printable text.
  return "?";
}

template <class E, class Table>
std::optional<E> Parse(const Table& table, std::string_view text) {
  for (const auto& [e, t] : table) {
    // The match is exact and case-sensitive: "undo" does not find UNDO.
    if (t == text) return e;
  }
  return std::nullopt;
}
}  // namespace

std::string_view ToString(BGMClipName name) {
  return Lookup(BGM_NAMES, name);
}
std::optional<BGMClipName> ParseBGMClipName(std::string_view text) {
  return Parse<BGMClipName>(BGM_NAMES, text);
}

std::span<const SEClipName> AllSEClipNames() {
  // The span points at static data, so it stays valid for the whole run.
  return PLAYABLE_SE;
}
std::string_view ToString(SEClipName name) {
  return Lookup(SE_NAMES, name);
}
std::optional<SEClipName> ParseSEClipName(std::string_view text) {
  return Parse<SEClipName>(SE_NAMES, text);
}

}  // namespace tw

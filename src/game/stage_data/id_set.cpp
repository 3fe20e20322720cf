/*
 * Converts a stage identifier between its three numbers, one packed integer and dashed text. The
 * packed form is what records store.
 */
#include "game/stage_data/id_set.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include <fmt/format.h>

namespace tw {

namespace {

// Wraps like 32-bit arithmetic instead of overflowing.
int32_t Wrap(int64_t value) {
  // Going through unsigned drops the upper bits.
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// A decimal 32-bit integer with optional sign and surrounding white space.
std::optional<int> ParseInt(std::string_view piece) {
  while (!piece.empty() && IsSpace(piece.front())) piece.remove_prefix(1);
  while (!piece.empty() && IsSpace(piece.back())) piece.remove_suffix(1);
  // from_chars accepts a minus sign but no plus.
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  if (piece.empty()) return std::nullopt;
  int value = 0;
  const char* end = piece.data() + piece.size();
  auto [ptr, ec] = std::from_chars(piece.data(), end, value, 10);
  // Refuses overflow and trailing characters such as 12x.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

char SubStageLetter(int subStageId) {
  switch (subStageId) {
    case 1:
      return 'A';
    case 2:
      return 'B';
    case 3:
      return 'C';
    default:
      return 'X';
  }
}

}  // namespace

// 2-3-A packs to 2000 + 30 + 1 = 2031.
int IdSet::ToInt() const {
  return Wrap(int64_t{groupId} * GROUP_ID_BASE + int64_t{stageId} * STAGE_ID_BASE + subStageId);
}

// 2031 leaves a rest of 31, hence stage 3 and sub-stage 1. This undoes ToInt only while stage and
// sub-stage stay below their share: 1-100 packs to 2000 and reads back as 2-0.
IdSet IdSet::ToIdSet(int value) {
  const int rest = value % GROUP_ID_BASE;
  return {value / GROUP_ID_BASE, rest / STAGE_ID_BASE, rest % STAGE_ID_BASE};
}

std::string IdSet::ToString() const {
  if (subStageId == 0) return fmt::format(fmt::runtime(TO_STRING_TEMPLATE), groupId, stageId);
  return fmt::format(fmt::runtime(TO_STRING_WITH_SUB_TEMPLATE), groupId, stageId,
                     SubStageLetter(subStageId));
}

// Needs two pieces; the sub-stage defaults to 0 and pieces after the third are ignored. The
// sub-stage is read as a number, so 2-3-1 reads and 2-3-A does not. A leading dash leaves an empty
// first piece and gives nothing.
std::optional<IdSet> IdSet::ToIdSet(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t dash = text.find('-', start);
    if (dash == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      break;
    }
    pieces.push_back(text.substr(start, dash - start));
    start = dash + 1;
  }
  if (pieces.size() < 2) return std::nullopt;
  const auto group = ParseInt(pieces[0]);
  const auto stage = ParseInt(pieces[1]);
  std::optional<int> sub = 0;
  if (pieces.size() >= 3) sub = ParseInt(pieces[2]);
  if (!group || !stage || !sub) return std::nullopt;
  return IdSet{*group, *stage, *sub};
}

// Multiplying between the parts makes their order count.
std::size_t IdSet::GetHashCode() const {
  std::size_t h = std::hash<int>{}(groupId);
  h = h * 31 + std::hash<int>{}(stageId);
  h = h * 31 + std::hash<int>{}(subStageId);
  return h;
}

}  // namespace tw

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// Names one stage: group, stage within the group, sub-stage (0 = the main stage).
// A plain value; an absent identifier is std::optional<IdSet>.
struct IdSet {
  static constexpr int GROUP_ID_BASE = 1000;
  static constexpr int STAGE_ID_BASE = 10;
  static constexpr std::string_view TO_STRING_TEMPLATE = "{0}-{1}";
  static constexpr std::string_view TO_STRING_WITH_SUB_TEMPLATE = "{0}-{1}-{2}";

  int groupId = 0;
  int stageId = 0;
  int subStageId = 0;

  // groupId * 1000 + stageId * 10 + subStageId; the order key of identifiers.
  int ToInt() const;
  // Inverse of ToInt while stageId stays in 0..99 and subStageId in 0..9.
  static IdSet ToIdSet(int value);
  // "1-5" for a main stage, "2-3-A" for sub-stage 1 (B, C; X for anything else).
  std::string ToString() const;
  // "G-S" or "G-S-N" with N a number; nothing when the text does not parse.
  static std::optional<IdSet> ToIdSet(std::string_view text);

  // Neighbours; nothing checks that they exist.
  IdSet GetPrev() const { return {groupId, stageId - 1, 0}; }
  IdSet GetNext() const { return {groupId, stageId + 1, 0}; }
  IdSet GetSubPrev() const { return {groupId, stageId, subStageId - 1}; }
  IdSet GetSubNext() const { return {groupId, stageId, subStageId + 1}; }
  static IdSet First() { return {1, 1, 0}; }

  bool operator==(const IdSet&) const = default;
  std::size_t GetHashCode() const;
};

}  // namespace tw

template <>
struct std::hash<tw::IdSet> {
  std::size_t operator()(const tw::IdSet& id) const noexcept { return id.GetHashCode(); }
};

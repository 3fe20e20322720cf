/*
 * Loads the stage catalogue from a JSON file and refuses it as a whole at the first thing wrong,
 * with a message naming the file and, where known, the part. LoadStageCatalogue checks kind and
 * size and reads the bytes; ParseStageCatalogue checks nesting, parses, and hands the two lists to
 * the group readers, which go down to single stages and colour sets. A Reader carries the file and
 * part names through these steps and holds the type checks. Failures travel as a thrown Refused,
 * which ParseStageCatalogue catches and turns into the error text.
 */
#include "game/stage_data/stage_catalogue_file.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <set>
#include <system_error>
#include <unordered_set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/message_text.h"

namespace tw {

namespace {

using Json = nlohmann::json;

// These bounds keep a broken file from asking for absurd amounts of memory or a build that
// stalls the game; with MAX_STAGE_CELLS a long thin stage still fits on an axis.
constexpr int MAX_SIZE_PER_AXIS = 64;
// Counts the stage together with the margin that GetExpandNum adds on both sides of every axis,
// not the stage alone.
constexpr int64_t MAX_GRID_CELLS = 1'000'000;
// With the nesting bound, the parsed document costs at most about 40 bytes per byte of
// text (a long list of one-digit numbers), so a hostile file stays under about 160 MB.
constexpr std::uintmax_t MAX_FILE_BYTES = 4u << 20;
// The catalogue itself nests 6 levels deep; deeper text is refused before it is parsed.
constexpr int MAX_NESTING = 32;
// How much of a value or a key a message quotes.
constexpr size_t MAX_QUOTED_BYTES = 40;
// Keeps ToInt inside 32 bits and the packed form lossless.
constexpr int MAX_GROUP_ID = (std::numeric_limits<int>::max() - 999) / IdSet::GROUP_ID_BASE;
// 99 * 10 + 9 = 999 stays below GROUP_ID_BASE, so groups cannot overlap once packed: 1-99-9
// becomes 1999 and 2-0-0 becomes 2000.
constexpr int MAX_STAGE_ID = 99;
constexpr int MAX_SUB_STAGE_ID = 9;
// The camera's orthographic size is 9 + CameraSize and has to stay positive.
constexpr float MIN_CAMERA_SIZE = -9.0f;

// Carries a finished message up to ParseStageCatalogue. It is not a std::exception, so the
// handlers for library errors do not catch it.
struct Refused {
  std::string message;
};

// A short description that never walks into nested values: a short list of plain values
// is shown as it is, other lists and objects by their size, texts only in part.
std::string Describe(const Json& v) {
  if (v.is_string()) {
    return fmt::format("\"{}\"", Printable(v.get_ref<const std::string&>(), MAX_QUOTED_BYTES));
  }
  if (v.is_object()) return v.empty() ? "{}" : fmt::format("an object of {} fields", v.size());
  if (v.is_array()) {
    // At most 8 entries, none of them a text, list or object: [1, 2] is shown as it is, while
    // ["a"] becomes "a list of 1 entries".
    bool plain = v.size() <= 8;
    for (const Json& e : v) plain = plain && e.is_primitive() && !e.is_string();
    if (!plain) return fmt::format("a list of {} entries", v.size());
  }
  // Only numbers, booleans, null and short lists of these get here, so the output stays short and
  // dump meets no text with broken encoding, on which it would throw.
  return v.dump();
}

// The byte offset at which the text nests deeper than MAX_NESTING lists and objects, if it
// does. Brackets inside strings do not count.
std::optional<size_t> TooDeep(std::string_view text) {
  // Counts brackets without checking that they match. Surplus closing ones can take the depth
  // below zero, but such text is not valid JSON and the parser refuses it afterwards.
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that \" does not end the string and a bracket after it
        // is not counted.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The offset counts from 0: with 33 opening brackets in a row, the last one is refused and
      // 32 is returned.
      if (++depth > MAX_NESTING) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

std::string Vec(const GridPos& p) {
  return fmt::format("({}, {}, {})", p.x, p.y, p.z);
}

// Reads one part of the file; `where` says which ("stage 2-3", "group 1", ...).
class Reader {
 public:
  Reader(std::string file, std::string where) : file(std::move(file)), where(std::move(where)) {}

  // Being noreturn, it lets functions such as Int end in a failure without returning a value, and
  // lets callers use a value right after its check. An empty `where` is left out of the message.
  [[noreturn]] void Fail(const std::string& what) const {
    throw Refused{where.empty() ? fmt::format("{}: {}", file, what)
                                : fmt::format("{}: {}: {}", file, where, what)};
  }

  void RequireObject(const Json& v, const std::string& field) const {
    if (!v.is_object()) Fail(fmt::format("{} must be an object, got {}", field, Describe(v)));
  }
  void RequireArray(const Json& v, const std::string& field) const {
    if (!v.is_array()) Fail(fmt::format("{} must be a list, got {}", field, Describe(v)));
  }

  // Unknown keys are refused so that a misspelt optional field does not go unnoticed.
  void CheckKeys(const Json& obj, std::initializer_list<const char*> allowed,
                 const std::string& prefix) const {
    // The object check has to come first: key() throws a library error on the entries of a list.
    // The prefix gives the path in the message, as in "idSet.foo".
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool known = false;
      for (const char* a : allowed) known = known || it.key() == a;
      if (!known)
        Fail(fmt::format("unknown field {}{}", prefix, Printable(it.key(), MAX_QUOTED_BYTES)));
    }
  }

  // The reference points into the parsed document and is valid as long as that lives. On something
  // that is not an object, find reports nothing found, so callers use RequireObject first to get
  // the fitting message.
  const Json& Require(const Json& obj, const char* key, const std::string& prefix = "") const {
    auto it = obj.find(key);
    if (it == obj.end()) Fail(fmt::format("{}{} is missing", prefix, key));
    return *it;
  }
  // Null stands for an absent key only. A key written with the value null gives a pointer to it,
  // and the type check that follows refuses it.
  const Json* Optional(const Json& obj, const char* key) const {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }

  int Int(const Json& v, const std::string& field) const {
    // The parser stores whole numbers without a minus sign as unsigned and the others as signed,
    // so each kind is compared in its own type before narrowing. 2147483647 passes, 2147483648
    // does not fit, and 1.0 is no integer at all.
    if (v.is_number_integer()) {
      if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
      } else {
        const auto i = v.get<int64_t>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) {
          return static_cast<int>(i);
        }
      }
      Fail(fmt::format("{} {} does not fit in 32 bits", field, Describe(v)));
    }
    Fail(fmt::format("{} must be an integer, got {}", field, Describe(v)));
  }

  float Float(const Json& v, const std::string& field) const {
    if (!v.is_number()) Fail(fmt::format("{} must be a number, got {}", field, Describe(v)));
    // The check follows the narrowing on purpose: 1e39 is finite as a double but becomes infinite
    // as a float. Whole numbers are accepted too.
    const float f = v.get<float>();
    if (!std::isfinite(f)) Fail(fmt::format("{} {} is out of range", field, Describe(v)));
    return f;
  }

  GridPos Int3(const Json& v, const std::string& field) const {
    if (!v.is_array() || v.size() != 3) {
      Fail(fmt::format("{} must be [x, y, z], got {}", field, Describe(v)));
    }
    return {Int(v[0], field + "[0]"), Int(v[1], field + "[1]"), Int(v[2], field + "[2]")};
  }

  glm::vec3 Float3(const Json& v, const std::string& field) const {
    if (!v.is_array() || v.size() != 3) {
      Fail(fmt::format("{} must be [x, y, z], got {}", field, Describe(v)));
    }
    return {Float(v[0], field + "[0]"), Float(v[1], field + "[1]"), Float(v[2], field + "[2]")};
  }

  glm::vec4 Color(const Json& v, const std::string& field) const {
    if (!v.is_array() || v.size() != 4) {
      Fail(fmt::format("{} must be [r, g, b, a], got {}", field, Describe(v)));
    }
    return {Float(v[0], field + "[0]"), Float(v[1], field + "[1]"), Float(v[2], field + "[2]"),
            Float(v[3], field + "[3]")};
  }

  // Types are checked before ranges, so the range messages can print the numbers. What passes here
  // survives ToInt and back unchanged.
  IdSet ReadIdSet(const Json& v) const {
    RequireObject(v, "idSet");
    CheckKeys(v, {"groupId", "stageId", "subStageId"}, "idSet.");
    IdSet id;
    id.groupId = Int(Require(v, "groupId", "idSet."), "idSet.groupId");
    id.stageId = Int(Require(v, "stageId", "idSet."), "idSet.stageId");
    // A main stage may leave out its sub-stage number.
    if (const Json* sub = Optional(v, "subStageId")) id.subStageId = Int(*sub, "idSet.subStageId");
    if (id.groupId < 0 || id.groupId > MAX_GROUP_ID) {
      Fail(fmt::format("idSet.groupId {} must be 0 to {}", id.groupId, MAX_GROUP_ID));
    }
    if (id.stageId < 0 || id.stageId > MAX_STAGE_ID) {
      Fail(fmt::format("idSet.stageId {} must be 0 to {}", id.stageId, MAX_STAGE_ID));
    }
    if (id.subStageId < 0 || id.subStageId > MAX_SUB_STAGE_ID) {
      Fail(fmt::format("idSet.subStageId {} must be 0 to {}", id.subStageId, MAX_SUB_STAGE_ID));
    }
    return id;
  }

  // Lets one reader go from group to group; failures after the call name the new part.
  void SetWhere(std::string w) { where = std::move(w); }

 private:
  std::string file;
  std::string where;
};

// The identifier's text if it can be read at all, for naming the stage in messages.
std::optional<IdSet> PeekIdSet(const Json& entry) {
  if (!entry.is_object()) return std::nullopt;
  auto it = entry.find("idSet");
  if (it == entry.end() || !it->is_object()) return std::nullopt;
  auto g = it->find("groupId");
  auto s = it->find("stageId");
  if (g == it->end() || s == it->end() || !g->is_number_integer() || !s->is_number_integer()) {
    return std::nullopt;
  }
  IdSet id;
  // An unsigned number above the 64-bit signed range turns negative here, and the test for less
  // than 0 refuses it.
  const auto gv = g->get<int64_t>();
  const auto sv = s->get<int64_t>();
  if (gv < 0 || gv > MAX_GROUP_ID || sv < 0 || sv > MAX_STAGE_ID) return std::nullopt;
  id.groupId = static_cast<int>(gv);
  id.stageId = static_cast<int>(sv);
  auto sub = it->find("subStageId");
  if (sub != it->end()) {
    if (!sub->is_number_integer()) return std::nullopt;
    const auto subv = sub->get<int64_t>();
    if (subv < 0 || subv > MAX_SUB_STAGE_ID) return std::nullopt;
    id.subStageId = static_cast<int>(subv);
  }
  return id;
}

// Reads one stage and throws at its first problem. The order matters: Size is needed to check the
// length of BlockList and the bounds of SpawnPos, and the blocks are in place before the margin is
// asked for. Optional fields that are absent keep the defaults of StageData.
StageData ReadStage(const Reader& r, const Json& entry, int groupId) {
  r.RequireObject(entry, "the stage");
  r.CheckKeys(entry,
              {"idSet", "Size", "SpawnPos", "BlockList", "BlockRotationList", "CameraSize",
               "CameraOffset", "BottomBlockType", "StageEffectType", "AnswerInputs"},
              "");
  StageData s;
  s.idSet = r.ReadIdSet(r.Require(entry, "idSet"));
  // The group is stated twice, by the enclosing group and by the identifier; the two have to
  // agree, or the stage would be filed under the wrong group.
  if (s.idSet.groupId != groupId) {
    r.Fail(fmt::format("idSet.groupId {} differs from its group {}", s.idSet.groupId, groupId));
  }

  s.Size = r.Int3(r.Require(entry, "Size"), "Size");
  for (int axis = 0; axis < 3; ++axis) {
    if (s.Size[axis] < 1 || s.Size[axis] > MAX_SIZE_PER_AXIS) {
      r.Fail(fmt::format("Size {} must be 1 to {} on every axis", Vec(s.Size), MAX_SIZE_PER_AXIS));
    }
  }

  // Each axis is already at most 64, so the product is at most 262144. The list has to have
  // exactly this many entries: Size (3, 2, 4) needs 24.
  const int64_t needed = int64_t{s.Size.x} * s.Size.y * s.Size.z;
  if (needed > MAX_STAGE_CELLS) {
    r.Fail(fmt::format("Size {} has {} cells, more than {}", Vec(s.Size), needed, MAX_STAGE_CELLS));
  }
  const Json& list = r.Require(entry, "BlockList");
  r.RequireArray(list, "BlockList");
  if (static_cast<int64_t>(list.size()) != needed) {
    r.Fail(fmt::format("BlockList has {} entries, Size needs {}", list.size(), needed));
  }
  // Room is reserved only now that the length is known to be within bounds.
  s.BlockList.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string field = fmt::format("BlockList[{}]", i);
    const int value = r.Int(list[i], field);
    const auto type = BlockTypeFromInt(value);
    if (!type) r.Fail(fmt::format("{}: {} is not a block kind", field, value));
    s.BlockList.push_back(*type);
  }
  // The margin m is added at both ends of each axis. For Size (10, 10, 10), m = 45 gives 100 * 100
  // * 100 = 1000000 cells, which still passes; m = 46 gives 102 * 102 * 102 = 1061208 and is
  // refused. The 64-bit m makes the whole product 64-bit.
  const int64_t m = s.GetExpandNum();
  const int64_t cells = (s.Size.x + 2 * m) * (s.Size.y + 2 * m) * (s.Size.z + 2 * m);
  if (cells > MAX_GRID_CELLS) {
    r.Fail(fmt::format("BlockList has {} FusionBlock entries, too many for a grid", m - 2));
  }

  s.SpawnPos = r.Int3(r.Require(entry, "SpawnPos"), "SpawnPos");
  for (int axis = 0; axis < 3; ++axis) {
    // Positions count from 0, so for Size (5, 1, 5) the last one allowed is (4, 0, 4). What kind
    // of block lies there is not checked.
    if (s.SpawnPos[axis] < 0 || s.SpawnPos[axis] >= s.Size[axis]) {
      r.Fail(fmt::format("SpawnPos {} lies outside Size {}", Vec(s.SpawnPos), Vec(s.Size)));
    }
  }

  if (const Json* rotations = r.Optional(entry, "BlockRotationList")) {
    r.RequireArray(*rotations, "BlockRotationList");
    for (size_t i = 0; i < rotations->size(); ++i) {
      // The index goes into the field name, so a message can point to
      // "BlockRotationList[2].Angle[0]".
      const std::string field = fmt::format("BlockRotationList[{}]", i);
      const Json& item = (*rotations)[i];
      r.RequireObject(item, field);
      r.CheckKeys(item, {"Pos", "Angle"}, field + ".");
      BlockRotation rotation;
      rotation.Pos = r.Int3(r.Require(item, "Pos", field + "."), field + ".Pos");
      rotation.Angle = r.Float3(r.Require(item, "Angle", field + "."), field + ".Angle");
      s.BlockRotationList.push_back(rotation);
    }
  }
  if (const Json* v = r.Optional(entry, "CameraSize")) {
    s.CameraSize = r.Float(*v, "CameraSize");
    // The bound itself is refused: -9 would give the camera a size of 0, while -8.5 leaves 0.5.
    if (s.CameraSize <= MIN_CAMERA_SIZE) {
      r.Fail(fmt::format("CameraSize {} must be greater than {}", s.CameraSize, MIN_CAMERA_SIZE));
    }
  }
  if (const Json* v = r.Optional(entry, "CameraOffset")) {
    s.CameraOffset = r.Float3(*v, "CameraOffset");
  }
  if (const Json* v = r.Optional(entry, "BottomBlockType")) {
    const int value = r.Int(*v, "BottomBlockType");
    // The number is converted through a lookup that may find nothing, not by a plain cast, so a
    // number without a kind stops the load here.
    const auto type = BottomBlockTypeFromInt(value);
    if (!type) r.Fail(fmt::format("BottomBlockType: {} is not a bottom kind (0 or 10)", value));
    s.BottomBlockType = *type;
  }
  if (const Json* v = r.Optional(entry, "StageEffectType")) {
    const int value = r.Int(*v, "StageEffectType");
    const auto type = StageEffectTypeFromInt(value);
    if (!type) r.Fail(fmt::format("StageEffectType: {} is not an effect kind (0 or 10)", value));
    s.StageEffectType = *type;
  }
  if (const Json* answers = r.Optional(entry, "AnswerInputs")) {
    r.RequireArray(*answers, "AnswerInputs");
    // Each move is checked only for being 0 to 3; nothing here plays the answer to see whether it
    // solves the stage.
    for (size_t i = 0; i < answers->size(); ++i) {
      const std::string field = fmt::format("AnswerInputs[{}]", i);
      const int value = r.Int((*answers)[i], field);
      const auto input = InputTypeFromInt(value);
      if (!input) r.Fail(fmt::format("{}: {} is not a move (0 to 3)", field, value));
      s.AnswerInputs.push_back(*input);
    }
  }
  return s;
}

StageColorData ReadColor(const Reader& r, const Json& entry, int groupId) {
  r.RequireObject(entry, "the colour set");
  r.CheckKeys(entry, {"idSet", "BgTopColor", "BgBottomColor"}, "");
  StageColorData c;
  c.idSet = r.ReadIdSet(r.Require(entry, "idSet"));
  if (c.idSet.groupId != groupId) {
    r.Fail(fmt::format("idSet.groupId {} differs from its group {}", c.idSet.groupId, groupId));
  }
  // Either colour may be left out and then keeps the default of StageColorData.
  if (const Json* v = r.Optional(entry, "BgTopColor")) c.BgTopColor = r.Color(*v, "BgTopColor");
  if (const Json* v = r.Optional(entry, "BgBottomColor")) {
    c.BgBottomColor = r.Color(*v, "BgBottomColor");
  }
  return c;
}

// The group's id, read before its entries so that messages can name it.
int ReadGroupId(Reader& r, const Json& group, size_t index, const char* kind) {
  r.SetWhere(fmt::format("{} at index {}", kind, index));
  r.RequireObject(group, kind);
  const int id = r.Int(r.Require(group, "id"), "id");
  r.SetWhere(fmt::format("{} {}", kind, id));
  return id;
}

std::vector<StageDataGroup> ReadStageGroups(const std::string& file, const Json& groups) {
  Reader r(file, "");
  r.RequireArray(groups, "stageDataGroups");
  // A game without a stage has nothing to show but an empty stage select.
  if (groups.empty()) r.Fail("stageDataGroups is empty: the catalogue has no stage");
  std::vector<StageDataGroup> out;
  std::set<int> groupIds;
  for (size_t gi = 0; gi < groups.size(); ++gi) {
    const Json& g = groups[gi];
    StageDataGroup group;
    group.id = ReadGroupId(r, g, gi, "group");
    r.CheckKeys(g, {"id", "stageDataList"}, "");
    // insert reports false in `second` when the id was there already.
    if (!groupIds.insert(group.id).second) r.Fail("the group is listed twice");
    const Json& list = r.Require(g, "stageDataList");
    r.RequireArray(list, "stageDataList");
    if (list.empty()) r.Fail("stageDataList is empty");

    // One set for each group is enough: group ids are unique and each stage carries its group's
    // id, so identifiers cannot repeat across groups.
    std::unordered_set<IdSet> ids;
    for (size_t si = 0; si < list.size(); ++si) {
      // Looked up before the full read, so that even a failure within the stage's first fields
      // names it as "stage 2-3" where possible.
      const auto peek = PeekIdSet(list[si]);
      Reader sr(file, peek ? fmt::format("stage {}", peek->ToString())
                           : fmt::format("group {}, stage at index {}", group.id, si));
      StageData stage = ReadStage(sr, list[si], group.id);
      if (!ids.insert(stage.idSet).second) sr.Fail("the stage is listed twice");
      group.stageDataList.push_back(std::move(stage));
    }
    // Sub-stages hang off their predecessor on the stage map.
    for (const StageData& stage : group.stageDataList) {
      // Runs after the whole list is read, so a sub-stage may be listed before its predecessor.
      // 2-3-B needs 2-3-A, which in turn needs 2-3, so a chain without gaps down to the main stage
      // is guaranteed.
      if (stage.idSet.subStageId >= 1 && !ids.count(stage.idSet.GetSubPrev())) {
        Reader sr(file, fmt::format("stage {}", stage.idSet.ToString()));
        sr.Fail(fmt::format("idSet.subStageId {} has no stage {} before it", stage.idSet.subStageId,
                            stage.idSet.GetSubPrev().ToString()));
      }
    }
    out.push_back(std::move(group));
  }
  return out;
}

// Works as ReadStageGroups does, but is more lenient: the list of groups and the list within a
// group may both be empty, and no sub-stage needs a predecessor. Whether a colour set has a stage
// of the same identifier is not checked.
std::vector<StageColorDataGroup> ReadColorGroups(const std::string& file, const Json& groups) {
  Reader r(file, "");
  r.RequireArray(groups, "stageColorGroups");
  std::vector<StageColorDataGroup> out;
  std::set<int> groupIds;
  for (size_t gi = 0; gi < groups.size(); ++gi) {
    const Json& g = groups[gi];
    StageColorDataGroup group;
    group.id = ReadGroupId(r, g, gi, "colour group");
    r.CheckKeys(g, {"id", "stageColorDataList"}, "");
    if (!groupIds.insert(group.id).second) r.Fail("the colour group is listed twice");
    const Json& list = r.Require(g, "stageColorDataList");
    r.RequireArray(list, "stageColorDataList");
    std::unordered_set<IdSet> ids;
    for (size_t ci = 0; ci < list.size(); ++ci) {
      const auto peek = PeekIdSet(list[ci]);
      Reader cr(file, peek ? fmt::format("colour set {}", peek->ToString())
                           : fmt::format("colour group {}, colour set at index {}", group.id, ci));
      StageColorData color = ReadColor(cr, list[ci], group.id);
      if (!ids.insert(color.idSet).second) cr.Fail("the colour set is listed twice");
      group.stageColorDataList.push_back(color);
    }
    out.push_back(std::move(group));
  }
  return out;
}

}  // namespace

// The file name serves only as a label in messages. On success `error` is emptied; on failure
// nothing is returned, however much had been read by then.
std::optional<StageCatalogueData> ParseStageCatalogue(std::string_view text,
                                                      std::string_view fileName,
                                                      std::string& error) {
  const std::string file(fileName);
  try {
    // Comes before the parse, because the limit is there to bound what parsing can cost.
    if (auto at = TooDeep(text)) {
      throw Refused{fmt::format("{}: lists and objects nest deeper than {} levels at byte {}", file,
                                MAX_NESTING, *at)};
    }
    Json root;
    try {
      root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
      // Drop the library's "[json.exception.parse_error.101] " prefix.
      std::string what = e.what();
      if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
      throw Refused{fmt::format("{}: not valid JSON: {}", file, Printable(what))};
    }
    Reader r(file, "");
    r.RequireObject(root, "the catalogue");
    r.CheckKeys(root, {"stageDataGroups", "stageColorGroups"}, "");
    StageCatalogueData data;
    // Both lists have to be present, even if the one for colours is empty. Stages are read first,
    // so their problems are reported first.
    data.stageDataGroups = ReadStageGroups(file, r.Require(root, "stageDataGroups"));
    data.stageColorGroups = ReadColorGroups(file, r.Require(root, "stageColorGroups"));
    error.clear();
    return data;
  } catch (const Refused& refused) {
    error = refused.message;
  } catch (const Json::exception& e) {
    // Any other library complaint still refuses the file with its name.
    error = fmt::format("{}: {}", file, Printable(e.what()));
  }
  return std::nullopt;
}

std::optional<StageCatalogueData> LoadStageCatalogue(const std::filesystem::path& path,
                                                     std::string& error) {
  const std::string file = path.string();
  std::error_code ec;
  // status follows links, so a link to a regular file is accepted; a folder or a device is refused
  // before anything is opened.
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::is_regular_file(status)) {
    error = fmt::format("{}: cannot be read: {}", file,
                        ec ? ec.message() : std::string("not a regular file"));
    return std::nullopt;
  }
  const auto bytes = std::filesystem::file_size(path, ec);
  // The size is checked before the buffer is made, so memory is never reserved for a file above 4
  // MiB.
  if (ec || bytes > MAX_FILE_BYTES) {
    error =
        fmt::format("{}: cannot be read: {}", file, ec ? ec.message() : "the file is too large");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text(static_cast<size_t>(bytes), '\0');
  // A file that became shorter since it was measured gives an incomplete read and is refused. An
  // empty file passes this step with no bytes, and the parser then refuses it as invalid JSON.
  if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    error = fmt::format("{}: cannot be read", file);
    return std::nullopt;
  }
  return ParseStageCatalogue(text, file, error);
}

}  // namespace tw

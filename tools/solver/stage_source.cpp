/*
 * Reads the hand-drawn stage source into catalogue data and writes such data out as catalogue
 * JSON. ParseStageSource walks the groups, has ReadStage turn each entry into a StageData, and
 * adds the colours and notes beside it. Trouble anywhere below is thrown, as Refused or as the
 * JSON library's own exception, and becomes an error text in ParseStageSource alone.
 * WriteStageCatalogue builds its text by hand, in a fixed field order and layout. The answers are
 * not part of the source; they have to be filled in between reading and writing.
 */
#include "stage_source.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/stage_data/stage_picture.h"

namespace tw::solver {

namespace {

using Json = nlohmann::json;

// Thrown by Fail and caught in ParseStageSource, so it must not escape from any other way in. It
// does not derive from std::exception, and a handler for that type would miss it.
struct Refused {
  std::string message;
};

// Never returns, so the code after a failed check can rely on what was checked. The place is left
// out of the message when `where` is empty.
[[noreturn]] void Fail(std::string_view file, const std::string& where, const std::string& what) {
  throw Refused{where.empty() ? fmt::format("{}: {}", file, what)
                              : fmt::format("{}: {}: {}", file, where, what)};
}

// Turns "#rrggbb" into components from 0 to 1, with the alpha left at 1. The length is tested
// first, so the three substr calls stay within the text.
glm::vec4 HexColor(std::string_view file, const std::string& where, const std::string& field,
                   const Json& v) {
  if (!v.is_string()) Fail(file, where, field + " must be a colour like \"#a0c8f0\"");
  const std::string text = v.get<std::string>();
  if (text.size() != 7 || text[0] != '#') {
    Fail(file, where, fmt::format("{} \"{}\" is not a colour like \"#a0c8f0\"", field, text));
  }
  glm::vec4 c{1.0f};
  for (int i = 0; i < 3; ++i) {
    const std::string part = text.substr(1 + 2 * i, 2);
    char* end = nullptr;
    const long value = std::strtol(part.c_str(), &end, 16);
    // strtol stops at the first character that is no hex digit; unless it used both, the pair is
    // refused. "a0" passes, "ag" stops after one.
    if (end != part.c_str() + 2) {
      Fail(file, where, fmt::format("{} \"{}\" is not a colour like \"#a0c8f0\"", field, text));
    }
    // Two decimals are plenty for a background and keep the catalogue readable.
    c[i] = static_cast<float>(static_cast<int>(value / 255.0 * 100.0 + 0.5)) / 100.0f;
  }
  return c;
}

// Checks one entry from the outside in: object, id, field names, picture, then the optional
// settings. `note` is filled on the way for the caller. A field of the wrong type that has no test
// of its own makes the JSON library throw, which ParseStageSource reports as well.
StageData ReadStage(std::string_view file, const Json& entry, int groupId, std::string& note) {
  std::string where = "a stage of group " + std::to_string(groupId);
  if (!entry.is_object()) Fail(file, where, "a stage must be an object");
  // The const operator[] of the JSON library must not be used with a key that is absent, so
  // `contains` has to come first here and wherever a field is read this way.
  if (!entry.contains("id") || !entry["id"].is_string()) Fail(file, where, "id \"G-S\" missing");
  const auto id = IdSet::ToIdSet(entry["id"].get<std::string>());
  if (!id) Fail(file, where, fmt::format("id {} is not G-S or G-S-N", entry["id"].dump()));
  where = "stage " + entry["id"].get<std::string>();
  // The id repeats the group number, so an entry pasted under the wrong group is caught here.
  if (id->groupId != groupId) Fail(file, where, "belongs to another group");

  static const char* KNOWN[] = {"id",     "name",       "note",         "layers", "top",
                                "bottom", "cameraSize", "cameraOffset", "effect", "shadow"};
  // Most settings have defaults, so a misspelt "cameraSize" would otherwise be dropped without a
  // word. A new field must be added to KNOWN too, or every stage that uses it is refused.
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    bool known = false;
    for (const char* k : KNOWN) known = known || it.key() == k;
    if (!known) Fail(file, where, fmt::format("unknown field \"{}\"", it.key()));
  }
  // The name goes in front of the note: name "Steps" and note "first lift" give "Steps: first
  // lift". This line assigns and the next one appends, so their order matters.
  if (entry.contains("name")) note = entry["name"].get<std::string>() + ": ";
  if (entry.contains("note")) note += entry["note"].get<std::string>();

  // value() returns a new object here, and the const reference keeps it alive to the end of the
  // function. A missing field gives an empty array and so fails on the next line with the same
  // message.
  const Json& layers = entry.value("layers", Json::array());
  if (!layers.is_array() || layers.empty()) Fail(file, where, "layers missing");
  // Collected as layers of rows, y outside and z inside, each row a text along x. Only the types
  // are tested here; ParseStagePicture judges the content.
  std::vector<std::vector<std::string>> rows;
  for (size_t y = 0; y < layers.size(); ++y) {
    if (!layers[y].is_array()) Fail(file, where, fmt::format("layer {} is empty", y));
    std::vector<std::string>& layer = rows.emplace_back();
    for (size_t z = 0; z < layers[y].size(); ++z) {
      const Json& row = layers[y][z];
      if (!row.is_string()) Fail(file, where, fmt::format("layer {} row {} not text", y, z));
      layer.push_back(row.get<std::string>());
    }
  }
  std::string error;
  const std::optional<StagePicture> picture = ParseStagePicture(rows, error);
  if (!picture) Fail(file, where, error);
  StageData stage = picture->ToStageData();
  stage.idSet = *id;

  // Optional settings with their defaults: a shadow below the stage, no effect, camera size 1.
  // "soda" is the only text that sets an effect.
  stage.BottomBlockType =
      entry.value("shadow", true) ? BottomBlockType::Shadow : BottomBlockType::None;
  stage.StageEffectType = entry.value("effect", std::string()) == "soda" ? StageEffectType::Soda
                                                                         : StageEffectType::None;
  stage.CameraSize = entry.value("cameraSize", 1.0f);
  if (entry.contains("cameraOffset")) {
    const Json& o = entry["cameraOffset"];
    if (!o.is_array() || o.size() != 3) Fail(file, where, "cameraOffset must be [x, y, z]");
    stage.CameraOffset = {o[0].get<float>(), o[1].get<float>(), o[2].get<float>()};
  }
  return stage;
}

// Reads `n` floats in a row from `v`. The callers pass the address of a vector's x, so this relies
// on the components lying next to each other in memory. fmt writes the shortest text that reads
// back as the same float, so 0.63 stays "0.63".
std::string Floats(const float* v, int n) {
  std::string text = "[";
  for (int i = 0; i < n; ++i) {
    if (i) text += ", ";
    text += fmt::format("{}", v[i]);
  }
  return text + "]";
}

std::string Ints3(const GridPos& p) {
  return fmt::format("[{}, {}, {}]", p.x, p.y, p.z);
}

// `indent` is that of the line holding the key: the fields go two spaces deeper, and the closing
// brace lines up with the key. Doubled braces are fmt's way of writing a literal one.
std::string IdSetJson(const IdSet& id, const std::string& indent) {
  return fmt::format(
      "{{\n{0}  \"groupId\": {1},\n{0}  \"stageId\": {2},\n{0}  \"subStageId\": {3}\n{0}}}", indent,
      id.groupId, id.stageId, id.subStageId);
}

}  // namespace

// Returns the whole source or nothing: the first fault ends the reading, and its message lands in
// `error`. Every at() throws when its key is missing, so an absent "groups" or "stages" takes the
// same way out as broken JSON.
std::optional<StageSource> ParseStageSource(std::string_view text, std::string_view fileName,
                                            std::string& error) {
  try {
    const Json root = Json::parse(text);
    StageSource source;
    const Json& groups = root.at("groups");
    for (const Json& g : groups) {
      const int id = g.at("id").get<int>();
      StageDataGroup group{id, {}};
      // Stages and colours go into two lists of the catalogue that are filled in step, so group
      // and entry numbers match between them.
      StageColorDataGroup colors{id, {}};
      for (const Json& entry : g.at("stages")) {
        std::string note;
        StageData stage = ReadStage(fileName, entry, id, note);
        const std::string where = "stage " + stage.idSet.ToString();
        StageColorData color;
        color.idSet = stage.idSet;
        // Colours have no default, unlike the camera and the shadow. The test must come before
        // entry["top"] is read below.
        if (!entry.contains("top") || !entry.contains("bottom")) {
          Fail(fileName, where, "needs its colours \"top\" and \"bottom\"");
        }
        color.BgTopColor = HexColor(fileName, where, "top", entry["top"]);
        color.BgBottomColor = HexColor(fileName, where, "bottom", entry["bottom"]);
        // Notes are kept beside the catalogue, by the id as a number, since the written file has
        // no field for them; the build prints them with each solved stage.
        source.notes[stage.idSet.ToInt()] = note;
        // The stage is moved away here, so its id has to be copied to the colour and used for the
        // note before this line.
        group.stageDataList.push_back(std::move(stage));
        colors.stageColorDataList.push_back(color);
      }
      source.catalogue.stageDataGroups.push_back(std::move(group));
      source.catalogue.stageColorGroups.push_back(std::move(colors));
    }
    return source;
  } catch (const Refused& r) {
    error = r.message;
  } catch (const Json::exception& e) {
    error = fmt::format("{}: {}", fileName, e.what());
  }
  return std::nullopt;
}

// Opened as binary so that the bytes reach the parser unchanged. Messages about the content name
// only the file, while the one for an unreadable file gives the full path.
std::optional<StageSource> LoadStageSource(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = fmt::format("{}: cannot be read", path.string());
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return ParseStageSource(text.str(), path.filename().string(), error);
}

// Writes two lists, the stages by group and then the colours by group. JSON allows no comma after
// the last item, so each loop compares its index with the size to choose the ending. The fixed
// layout gives the same text for the same data, which keeps differences between two builds small.
std::string WriteStageCatalogue(const StageCatalogueData& catalogue) {
  std::string out = "{\n  \"stageDataGroups\": [\n";
  for (size_t gi = 0; gi < catalogue.stageDataGroups.size(); ++gi) {
    const StageDataGroup& g = catalogue.stageDataGroups[gi];
    out += fmt::format("    {{\n      \"id\": {},\n      \"stageDataList\": [\n", g.id);
    for (size_t si = 0; si < g.stageDataList.size(); ++si) {
      const StageData& s = g.stageDataList[si];
      const std::string in = "          ";
      out += "        {\n";
      out += in + "\"idSet\": " + IdSetJson(s.idSet, in) + ",\n";
      out += in + "\"Size\": " + Ints3(s.Size) + ",\n";
      out += in + "\"SpawnPos\": " + Ints3(s.SpawnPos) + ",\n";
      std::string blocks;
      for (size_t i = 0; i < s.BlockList.size(); ++i) {
        if (i) blocks += ", ";
        // Block types, like the other enums and the answer moves below, are written as their
        // numeric values, so renumbering such an enum changes what an existing catalogue means.
        blocks += std::to_string(static_cast<int>(s.BlockList[i]));
      }
      out += in + "\"BlockList\": [" + blocks + "],\n";
      // Left out altogether when no block is turned, so the field is an optional one in the
      // catalogue.
      if (!s.BlockRotationList.empty()) {
        out += in + "\"BlockRotationList\": [\n";
        for (size_t ri = 0; ri < s.BlockRotationList.size(); ++ri) {
          const BlockRotation& r = s.BlockRotationList[ri];
          out += in + "  {\n" + in + "    \"Pos\": " + Ints3(r.Pos) + ",\n" + in +
                 "    \"Angle\": " + Floats(&r.Angle.x, 3) + "\n" + in + "  }" +
                 (ri + 1 < s.BlockRotationList.size() ? ",\n" : "\n");
        }
        out += in + "],\n";
      }
      out += in + fmt::format("\"CameraSize\": {},\n", s.CameraSize);
      out += in + "\"CameraOffset\": " + Floats(&s.CameraOffset.x, 3) + ",\n";
      out += in + fmt::format("\"BottomBlockType\": {},\n", static_cast<int>(s.BottomBlockType));
      out += in + fmt::format("\"StageEffectType\": {},\n", static_cast<int>(s.StageEffectType));
      std::string answers;
      for (size_t i = 0; i < s.AnswerInputs.size(); ++i) {
        if (i) answers += ", ";
        answers += std::to_string(static_cast<int>(s.AnswerInputs[i]));
      }
      out += in + "\"AnswerInputs\": [" + answers + "]\n";
      out += si + 1 < g.stageDataList.size() ? "        },\n" : "        }\n";
    }
    out += gi + 1 < catalogue.stageDataGroups.size() ? "      ]\n    },\n" : "      ]\n    }\n";
  }
  out += "  ],\n  \"stageColorGroups\": [\n";
  for (size_t gi = 0; gi < catalogue.stageColorGroups.size(); ++gi) {
    const StageColorDataGroup& g = catalogue.stageColorGroups[gi];
    out += fmt::format("    {{\n      \"id\": {},\n      \"stageColorDataList\": [\n", g.id);
    for (size_t ci = 0; ci < g.stageColorDataList.size(); ++ci) {
      const StageColorData& c = g.stageColorDataList[ci];
      const std::string in = "          ";
      out += "        {\n";
      out += in + "\"idSet\": " + IdSetJson(c.idSet, in) + ",\n";
      // Four components are written, the alpha included, although the source gives only three.
      out += in + "\"BgTopColor\": " + Floats(&c.BgTopColor.x, 4) + ",\n";
      out += in + "\"BgBottomColor\": " + Floats(&c.BgBottomColor.x, 4) + "\n";
      out += ci + 1 < g.stageColorDataList.size() ? "        },\n" : "        }\n";
    }
    out += gi + 1 < catalogue.stageColorGroups.size() ? "      ]\n    },\n" : "      ]\n    }\n";
  }
  out += "  ]\n}\n";
  return out;
}

}  // namespace tw::solver

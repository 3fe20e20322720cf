/*
 * Turns JSON text into a stage catalogue and checks the message given when the text is refused.
 * ValidCatalogue builds a document that parses; most tests edit one place in it, dump it to text
 * and hand that to ParseStageCatalogue with the file name that begins the message. Refusal gives
 * an empty result and a filled error string, success the data and an empty string.
 * LoadStageCatalogue is tested the same way with paths on disk, and the last test loads the game's
 * own catalogue and asks UnplayableReasons about its stages.
 */
#include "game/stage_data/stage_catalogue_file.h"
#include "game/stage_data/stage_playability.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tw {
namespace {

using Json = nlohmann::json;

Json Id(int g, int s, int sub) {
  return {{"groupId", g}, {"stageId", s}, {"subStageId", sub}};
}

// Two groups; stage 2-3 is the one most cases break.
Json ValidCatalogue() {
  // 3 x 1 x 2 cells need 6 BlockList entries. The camera, bottom, effect and rotation fields are
  // left out so that their defaults can be checked.
  Json s11 = {{"idSet", Id(1, 1, 0)},
              {"Size", {3, 1, 2}},
              {"SpawnPos", {0, 0, 1}},
              {"BlockList", {100, 100, 10, 100, 100, 9000}},
              {"AnswerInputs", {0, 2, 1, 3}}};
  // Sets the optional fields that 1-1 leaves out. The rotation Pos counts in the grid with its
  // margin: without a FusionBlock the margin is 2, so (2, 2, 2) is the authored cell (0, 0, 0).
  Json s12 = {{"idSet", Id(1, 2, 0)},
              {"Size", {2, 2, 1}},
              {"SpawnPos", {1, 1, 0}},
              {"BlockList", {100, 101, 0, 0}},
              {"BlockRotationList", {{{"Pos", {2, 2, 2}}, {"Angle", {0, 90, 0}}}}},
              {"CameraSize", 2.5},
              {"CameraOffset", {0.5, 0, -1}},
              {"BottomBlockType", 10},
              {"StageEffectType", 10}};
  Json s12a = {{"idSet", {{"groupId", 1}, {"stageId", 2}, {"subStageId", 1}}},
               {"Size", {1, 1, 1}},
               {"SpawnPos", {0, 0, 0}},
               {"BlockList", {0}}};
  // The missing subStageId reads as 0. SpawnPos (2, 1, 1) is BlockList index 2 + 3 * (1 + 2 * 1) =
  // 11, which holds the goal: the parser accepts a spawn inside a block, and UnplayableReasons is
  // what reports it.
  Json s23 = {{"idSet", {{"groupId", 2}, {"stageId", 3}}},
              {"Size", {3, 2, 2}},
              {"SpawnPos", {2, 1, 1}},
              {"BlockList", {100, 100, 100, 100, 200, 300, 0, 0, 0, 0, 400, 9000}},
              {"BlockRotationList", {{{"Pos", {4, 2, 2}}, {"Angle", {0, 0, 90}}}}}};
  // Colour set 1-2 has only an idSet, so its colours take the default. Group 2 has an empty colour
  // list, which is accepted, while an empty stageDataList is refused.
  return {
      {"stageDataGroups",
       {{{"id", 1}, {"stageDataList", {s11, s12, s12a}}}, {{"id", 2}, {"stageDataList", {s23}}}}},
      {"stageColorGroups",
       {{{"id", 1},
         {"stageColorDataList",
          {{{"idSet", Id(1, 1, 0)},
            {"BgTopColor", {1, 0, 0, 1}},
            {"BgBottomColor", {0, 0, 1, 0.5}}},
           {{"idSet", Id(1, 2, 0)}}}}},
        {{"id", 2}, {"stageColorDataList", Json::array()}}}}};
}

// Returns a reference into c, so writes change the catalogue itself, and assigning to an absent
// key adds that key. It needs c to still hold its second group with a first stage.
Json& Stage23(Json& c) {
  return c["stageDataGroups"][1]["stageDataList"][0];
}

TEST(StageCatalogueFileTest, ReadsEveryFieldAndFillsDefaults) {
  // Starts non-empty to show that a successful parse clears what an earlier call left behind.
  std::string error = "stale";
  const auto data = ParseStageCatalogue(ValidCatalogue().dump(), "stages.json", error);
  ASSERT_TRUE(data) << error;
  EXPECT_TRUE(error.empty());
  ASSERT_EQ(data->stageDataGroups.size(), 2u);
  const StageDataGroup& g1 = data->stageDataGroups[0];
  EXPECT_EQ(g1.id, 1);
  ASSERT_EQ(g1.stageDataList.size(), 3u);

  const StageData& s11 = g1.stageDataList[0];
  EXPECT_EQ(s11.idSet, (IdSet{1, 1, 0}));
  EXPECT_EQ(s11.Size, (GridPos{3, 1, 2}));
  EXPECT_EQ(s11.SpawnPos, (GridPos{0, 0, 1}));
  EXPECT_EQ(s11.BlockList[2], BlockType::FusionBlock);
  EXPECT_EQ(s11.BlockList[5], BlockType::GoalBlock);
  // The file holds 0, 2, 1, 3. With the moves out of numeric order, both the mapping of the
  // numbers and the kept sequence are checked.
  EXPECT_EQ(s11.AnswerInputs, (std::vector<InputType>{InputType::XPlus, InputType::ZPlus,
                                                      InputType::XMinus, InputType::ZMinus}));
  EXPECT_EQ(s11.CameraSize, 1.0f);
  EXPECT_EQ(s11.CameraOffset, glm::vec3(0));
  EXPECT_EQ(s11.BottomBlockType, BottomBlockType::None);
  EXPECT_EQ(s11.StageEffectType, StageEffectType::None);
  EXPECT_TRUE(s11.BlockRotationList.empty());
  EXPECT_FALSE(s11.IsInitialized());  // authored form; the loader expands a copy

  const StageData& s12 = g1.stageDataList[1];
  EXPECT_EQ(s12.CameraSize, 2.5f);
  EXPECT_EQ(s12.CameraOffset, glm::vec3(0.5f, 0, -1));
  EXPECT_EQ(s12.BottomBlockType, BottomBlockType::Shadow);
  EXPECT_EQ(s12.StageEffectType, StageEffectType::Soda);
  ASSERT_EQ(s12.BlockRotationList.size(), 1u);
  EXPECT_EQ(s12.BlockRotationList[0].Pos, (GridPos{2, 2, 2}));
  EXPECT_EQ(s12.BlockRotationList[0].Angle, glm::vec3(0, 90, 0));
  EXPECT_EQ(g1.stageDataList[2].idSet, (IdSet{1, 2, 1}));
  EXPECT_EQ(data->stageDataGroups[1].stageDataList[0].idSet, (IdSet{2, 3, 0}));

  ASSERT_EQ(data->stageColorGroups.size(), 2u);
  const auto& colors = data->stageColorGroups[0].stageColorDataList;
  ASSERT_EQ(colors.size(), 2u);
  EXPECT_EQ(colors[0].BgTopColor, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(colors[0].BgBottomColor, glm::vec4(0, 0, 1, 0.5f));
  EXPECT_EQ(colors[1].idSet, (IdSet{1, 2, 0}));
  EXPECT_EQ(colors[1].BgTopColor, glm::vec4(1));  // white when left out
  EXPECT_TRUE(data->stageColorGroups[1].stageColorDataList.empty());
}

// Makes one edit per case and compares the whole message. A message names the stage once its idSet
// has been read; until then it uses the group id and the index in the list, and a group without an
// id is named by its own index. That is why a bad stageId in 2-3 is reported as group 2, stage at
// index 0.
TEST(StageCatalogueFileTest, BrokenFieldsRefuseTheWholeFileNamingFileStageAndField) {
  struct Case {
    std::function<void(Json&)> breakIt;
    std::string message;
  };
  // Several cases sit right at a limit: stageId 100 and subStageId 10 are the first values past 99
  // and 9, and CameraSize -9 is refused because that bound is exclusive. 10000000000 is a valid
  // JSON integer above the 32-bit maximum of 2147483647, so it must be refused and not cut down.
  const Case cases[] = {
      {[](Json& c) { Stage23(c)["BlockList"].erase(0), Stage23(c)["BlockList"].erase(0); },
       "stages.json: stage 2-3: BlockList has 10 entries, Size needs 12"},
      {[](Json& c) { Stage23(c)["BlockList"][4] = 7; },
       "stages.json: stage 2-3: BlockList[4]: 7 is not a block kind"},
      {[](Json& c) { Stage23(c)["BlockList"][0] = "100"; },
       "stages.json: stage 2-3: BlockList[0] must be an integer, got \"100\""},
      {[](Json& c) { Stage23(c)["BlockList"][0] = 10000000000; },
       "stages.json: stage 2-3: BlockList[0] 10000000000 does not fit in 32 bits"},
      {[](Json& c) { Stage23(c)["BlockList"] = 100; },
       "stages.json: stage 2-3: BlockList must be a list, got 100"},
      {[](Json& c) { Stage23(c).erase("BlockList"); },
       "stages.json: stage 2-3: BlockList is missing"},
      {[](Json& c) {
         // Cells run from 0 to Size - 1, so x = 3 is the first one outside a width of 3.
         Stage23(c)["SpawnPos"] = {3, 0, 0};
       },
       "stages.json: stage 2-3: SpawnPos (3, 0, 0) lies outside Size (3, 2, 2)"},
      {[](Json& c) {
         Stage23(c)["SpawnPos"] = {0, -1, 0};
       },
       "stages.json: stage 2-3: SpawnPos (0, -1, 0) lies outside Size (3, 2, 2)"},
      {[](Json& c) { Stage23(c).erase("SpawnPos"); },
       "stages.json: stage 2-3: SpawnPos is missing"},
      {[](Json& c) {
         Stage23(c)["SpawnPos"] = {0, 0.5, 0};
       },
       "stages.json: stage 2-3: SpawnPos[1] must be an integer, got 0.5"},
      {[](Json& c) { Stage23(c).erase("Size"); }, "stages.json: stage 2-3: Size is missing"},
      {[](Json& c) {
         Stage23(c)["Size"] = {3, 2};
       },
       "stages.json: stage 2-3: Size must be [x, y, z], got [3,2]"},
      {[](Json& c) {
         Stage23(c)["Size"] = {3, 0, 2};
       },
       "stages.json: stage 2-3: Size (3, 0, 2) must be 1 to 64 on every axis"},
      {[](Json& c) {
         // No axis exceeds 64, yet 33 * 32 * 32 = 33792 passes the cell bound. BlockList still has
         // 12 entries, so the message also shows that Size is judged before the list is measured
         // against it.
         Stage23(c)["Size"] = {33, 32, 32};
       },
       "stages.json: stage 2-3: Size (33, 32, 32) has 33792 cells, more than 32768"},
      {[](Json& c) {
         // The margin is 2 plus one for each FusionBlock, on both sides of every axis. 2025 of
         // them give a margin of 2027 and a grid of 4099 x 4055 x 4099, about 68 billion cells,
         // from a stage well under the cell bound.
         Stage23(c)["Size"] = {45, 1, 45};
         // 45 * 1 * 45 = 2025, so the entry count is right. SpawnPos is still (2, 1, 1), outside a
         // height of 1, and the expected message shows that the BlockList fault is reported first.
         Stage23(c)["BlockList"] = Json(std::vector<int>(2025, 10));
       },
       "stages.json: stage 2-3: BlockList has 2025 FusionBlock entries, too many for a grid"},
      {[](Json& c) { Stage23(c).erase("idSet"); },
       "stages.json: group 2, stage at index 0: idSet is missing"},
      {[](Json& c) { Stage23(c)["idSet"]["stageId"] = "3"; },
       "stages.json: group 2, stage at index 0: idSet.stageId must be an integer, got \"3\""},
      {[](Json& c) { Stage23(c)["idSet"]["stageId"] = 100; },
       "stages.json: group 2, stage at index 0: idSet.stageId 100 must be 0 to 99"},
      {[](Json& c) { Stage23(c)["idSet"]["subStageId"] = 10; },
       "stages.json: group 2, stage at index 0: idSet.subStageId 10 must be 0 to 9"},
      {[](Json& c) { Stage23(c)["idSet"]["groupId"] = 1; },
       "stages.json: stage 1-3: idSet.groupId 1 differs from its group 2"},
      {[](Json& c) { Stage23(c)["idSet"]["group"] = 2; },
       "stages.json: stage 2-3: unknown field idSet.group"},
      {[](Json& c) { Stage23(c) = 5; },
       "stages.json: group 2, stage at index 0: the stage must be an object, got 5"},
      {[](Json& c) { Stage23(c)["CameraSize"] = "big"; },
       "stages.json: stage 2-3: CameraSize must be a number, got \"big\""},
      {[](Json& c) { Stage23(c)["CameraSize"] = -9; },
       "stages.json: stage 2-3: CameraSize -9 must be greater than -9"},
      {[](Json& c) { Stage23(c)["CameraSize"] = 1e300; },
       "stages.json: stage 2-3: CameraSize 1e+300 is out of range"},
      {[](Json& c) {
         Stage23(c)["CameraOffset"] = {0, 0};
       },
       "stages.json: stage 2-3: CameraOffset must be [x, y, z], got [0,0]"},
      {[](Json& c) { Stage23(c)["BottomBlockType"] = 5; },
       "stages.json: stage 2-3: BottomBlockType: 5 is not a bottom kind (0 or 10)"},
      {[](Json& c) { Stage23(c)["StageEffectType"] = 1.5; },
       "stages.json: stage 2-3: StageEffectType must be an integer, got 1.5"},
      {[](Json& c) { Stage23(c)["StageEffectType"] = true; },
       "stages.json: stage 2-3: StageEffectType must be an integer, got true"},
      {[](Json& c) {
         Stage23(c)["AnswerInputs"] = {0, 4};
       },
       "stages.json: stage 2-3: AnswerInputs[1]: 4 is not a move (0 to 3)"},
      {[](Json& c) { Stage23(c)["BlockRotationList"][0].erase("Angle"); },
       "stages.json: stage 2-3: BlockRotationList[0].Angle is missing"},
      {[](Json& c) { Stage23(c)["BlockRotationList"][0]["Pos"] = "here"; },
       "stages.json: stage 2-3: BlockRotationList[0].Pos must be [x, y, z], got \"here\""},
      {[](Json& c) { Stage23(c)["CameraSise"] = 2; },
       "stages.json: stage 2-3: unknown field CameraSise"},
      {[](Json& c) {
         // The copy goes to the end, with 1-2 and 1-2-A in between, so comparing only neighbours
         // would not find it.
         c["stageDataGroups"][0]["stageDataList"].push_back(
             c["stageDataGroups"][0]["stageDataList"][0]);
       },
       "stages.json: stage 1-1: the stage is listed twice"},
      {[](Json& c) {
         Json s = c["stageDataGroups"][0]["stageDataList"][2];
         // The list holds 1-2 and 1-2-A. Number 3 is shown as C, and B, which must come before it,
         // is absent.
         s["idSet"]["subStageId"] = 3;
         c["stageDataGroups"][0]["stageDataList"].push_back(s);
       },
       "stages.json: stage 1-2-C: idSet.subStageId 3 has no stage 1-2-B before it"},
      {[](Json& c) { c["stageDataGroups"][1].erase("id"); },
       "stages.json: group at index 1: id is missing"},
      {[](Json& c) { c["stageDataGroups"][1]["id"] = 1; },
       "stages.json: group 1: the group is listed twice"},
      {[](Json& c) { c["stageDataGroups"][1]["stageDataList"] = Json::array(); },
       "stages.json: group 2: stageDataList is empty"},
      {[](Json& c) { c["stageDataGroups"][1].erase("stageDataList"); },
       "stages.json: group 2: stageDataList is missing"},
      {[](Json& c) { c.erase("stageDataGroups"); }, "stages.json: stageDataGroups is missing"},
      {[](Json& c) { c["stageDataGroups"] = Json::object(); },
       "stages.json: stageDataGroups must be a list, got {}"},
      {[](Json& c) { c.erase("stageColorGroups"); }, "stages.json: stageColorGroups is missing"},
      {[](Json& c) { c["stages"] = Json::array(); }, "stages.json: unknown field stages"},
      {[](Json& c) { c = Json::array(); }, "stages.json: the catalogue must be an object, got []"},
      {[](Json& c) {
         c["stageColorGroups"][0]["stageColorDataList"][0]["BgTopColor"] = {1, 0, 0};
       },
       "stages.json: colour set 1-1: BgTopColor must be [r, g, b, a], got [1,0,0]"},
      {[](Json& c) { c["stageColorGroups"][0]["stageColorDataList"][1]["idSet"]["groupId"] = 2; },
       "stages.json: colour set 2-2: idSet.groupId 2 differs from its group 1"},
      {[](Json& c) { c["stageColorGroups"][0]["stageColorDataList"][1]["idSet"] = Id(1, 1, 0); },
       "stages.json: colour set 1-1: the colour set is listed twice"},
      {[](Json& c) { c["stageColorGroups"][1]["id"] = 1; },
       "stages.json: colour group 1: the colour group is listed twice"},
      {[](Json& c) { c["stageColorGroups"][0]["stageColorDataList"][0].erase("idSet"); },
       "stages.json: colour group 1, colour set at index 0: idSet is missing"},
  };
  for (const Case& c : cases) {
    // Built anew for each case; otherwise the edits would pile up and an earlier fault would hide
    // the later ones.
    Json catalogue = ValidCatalogue();
    c.breakIt(catalogue);
    std::string error;
    EXPECT_FALSE(ParseStageCatalogue(catalogue.dump(), "stages.json", error));
    EXPECT_EQ(error, c.message);
  }
}

// The cell bound is the only size limit a well-formed stage meets: the largest box it allows
// and a long thin stage are both read.
TEST(StageCatalogueFileTest, StagesUpToTheCellBoundAreRead) {
  // 32 * 32 * 32 and 64 * 8 * 64 both equal 32768, the value of MAX_STAGE_CELLS. The second also
  // uses the longest axis allowed, 64, twice.
  for (const auto& size : {std::vector<int>{32, 32, 32}, std::vector<int>{64, 8, 64}}) {
    Json c = ValidCatalogue();
    Stage23(c)["Size"] = size;
    // Filled with 100 and not 10, because the number of FusionBlock entries has a limit of its
    // own.
    Stage23(c)["BlockList"] = Json(std::vector<int>(MAX_STAGE_CELLS, 100));
    Stage23(c)["SpawnPos"] = {0, 0, 0};
    std::string error;
    auto data = ParseStageCatalogue(c.dump(), "stages.json", error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->stageDataGroups[1].stageDataList[0].BlockList.size(),
              static_cast<size_t>(MAX_STAGE_CELLS));
  }
}

TEST(StageCatalogueFileTest, TextThatIsNotJsonIsRefusedWithItsPosition) {
  for (const char* text : {"", "{", "{\"stageDataGroups\": [1,]}", "\xff\xfe"}) {
    std::string error;
    EXPECT_FALSE(ParseStageCatalogue(text, "stages.json", error));
    // With start 0, rfind can match only at the beginning, so this tests for a prefix and leaves
    // the rest of the wording open.
    EXPECT_EQ(error.rfind("stages.json: not valid JSON: ", 0), 0u) << error;
  }
  std::string error;
  // The second comma is on the third line of the text. The list is also left open, but reading
  // stops at the earlier fault.
  ParseStageCatalogue("{\n  \"stageDataGroups\": [\n    1,,\n", "stages.json", error);
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

// A hostile file costs bounded stack and memory, and a message never carries more than a
// short, printable piece of it.
TEST(StageCatalogueFileTest, HostileTextIsRefusedWithABoundedMessage) {
  // The brackets at offsets 0 to 31 open the 32 levels allowed, and the one at offset 32 would
  // open the 33rd, hence byte 32 in the message. Recursing once per bracket would take 100,000
  // nested calls.
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  const std::string longKey(1'000'000, 'k');
  Json wideList = ValidCatalogue();
  Stage23(wideList)["SpawnPos"] = Json::array();
  // A list this long has to be described by its length, since printing its numbers would break the
  // bound on the message.
  for (int i = 0; i < 100'000; ++i) Stage23(wideList)["SpawnPos"].push_back(i);
  struct Case {
    const char* name;
    std::string text;
    std::string messageStart;
  };
  const Case cases[] = {
      {.name = "deep nesting",
       .text = deep,
       .messageStart = "stages.json: lists and objects nest deeper than 32 levels at byte 32"},
      {.name = "deep nesting inside a field",
       .text = "{\"stageDataGroups\": " + deep + "}",
       .messageStart = "stages.json: lists and objects nest deeper than 32 levels"},
      {.name = "a long unknown key",
       .text = "{\"" + longKey + "\": 1}",
       .messageStart = "stages.json: unknown field kkkkkkkk"},
      {.name = "a key that is not UTF-8",
       .text = "{\"\xff\xfe\": 1}",
       .messageStart = "stages.json: not valid JSON: parse error at line 1, column 3"},
      {.name = "a long list where three numbers belong",
       .text = wideList.dump(),
       .messageStart = "stages.json: stage 2-3: SpawnPos must be [x, y, z], got a list of 100000"},
      {.name = "a long text where a number belongs",
       .text = "{\"stageDataGroups\": [{\"id\": \"" + longKey + "\"}]}",
       .messageStart = "stages.json: group at index 0: id must be an integer, got \"kkkk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(ParseStageCatalogue(c.text, "stages.json", error));
    // The failure output is cut as well, so a message that did grow to a million characters would
    // not flood the log.
    EXPECT_EQ(error.rfind(c.messageStart, 0), 0u) << error.substr(0, 300);
    EXPECT_LE(error.size(), 300u) << error.substr(0, 300);
    EXPECT_EQ(error.find('\xff'), std::string::npos) << "bytes that are not UTF-8 are escaped";
  }
  // Brackets inside texts are not nesting.
  Json bracketText = ValidCatalogue();
  // 100 brackets are more than the 32 levels allowed. If the depth count included them, the error
  // would speak of nesting and not of the unknown field.
  Stage23(bracketText)["idSet"]["note"] = std::string(100, '[');
  std::string error;
  ParseStageCatalogue(bracketText.dump(), "stages.json", error);
  EXPECT_EQ(error, "stages.json: stage 2-3: unknown field idSet.note");
}

TEST(StageCatalogueFileTest, ACatalogueWithoutStagesIsRefused) {
  Json empty = ValidCatalogue();
  empty["stageDataGroups"] = Json::array();
  std::string error;
  EXPECT_FALSE(ParseStageCatalogue(empty.dump(), "stages.json", error));
  EXPECT_EQ(error, "stages.json: stageDataGroups is empty: the catalogue has no stage");
}

// Gives each test an empty folder to write in. The folder path itself also serves as an input that
// exists but is not a regular file.
class StageCatalogueFileOnDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: ctest runs the tests of this file in parallel.
    dir = std::filesystem::path(TW_TEST_BINARY_DIR) / "stage_catalogue_file_test" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an interrupted run may have left, since TearDown did not get to run then.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(StageCatalogueFileOnDiskTest, ReadsAFileAndNamesItInMessages) {
  const auto good = dir / "good.json";
  // The stream is a temporary, destroyed at the end of the statement. That flushes and closes the
  // file before LoadStageCatalogue opens it.
  std::ofstream(good) << ValidCatalogue().dump(2);
  std::string error;
  const auto data = LoadStageCatalogue(good, error);
  ASSERT_TRUE(data) << error;
  EXPECT_EQ(data->stageDataGroups.size(), 2u);

  const auto bad = dir / "bad.json";
  Json broken = ValidCatalogue();
  Stage23(broken)["SpawnPos"] = {9, 9, 9};
  std::ofstream(bad) << broken.dump(2);
  EXPECT_FALSE(LoadStageCatalogue(bad, error));
  EXPECT_EQ(error, bad.string() + ": stage 2-3: SpawnPos (9, 9, 9) lies outside Size (3, 2, 2)");
}

TEST_F(StageCatalogueFileOnDiskTest, MissingFileOrFolderIsRefusedWithItsName) {
  std::string error;
  EXPECT_FALSE(LoadStageCatalogue(dir / "none.json", error));
  // The reason is the system's text for a missing file, so this expectation relies on the POSIX
  // wording.
  EXPECT_EQ(error, (dir / "none.json").string() + ": cannot be read: No such file or directory");
  EXPECT_FALSE(LoadStageCatalogue(dir, error));
  EXPECT_EQ(error, dir.string() + ": cannot be read: not a regular file");
}

TEST(StageCatalogueShippedTest, TheGamesCatalogueLoads) {
  std::string error;
  const auto data =
      LoadStageCatalogue(std::filesystem::path(TW_CONTENT_DIR) / "stages" / "stages.json", error);
  ASSERT_TRUE(data) << error;
  // Without this check the loops below could pass with nothing to look at.
  EXPECT_FALSE(data->stageDataGroups.empty());
  for (const StageDataGroup& group : data->stageDataGroups) {
    for (const StageData& stage : group.stageDataList) {
      // ADD_FAILURE does not end the test, so one run lists every reason for every stage. The
      // stages are passed as authored, without a call to Initialize.
      for (const std::string& why : UnplayableReasons(stage)) {
        ADD_FAILURE() << "stages.json: stage " << stage.idSet.ToString() << ": " << why;
      }
    }
  }
}

}  // namespace
}  // namespace tw

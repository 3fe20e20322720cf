#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/program_runner.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/preference_store.h"
#include "select/cleared_stage_id_list.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test::RunTumbleweld;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class GameProgramTest : public test::GameTest {
 protected:
  std::vector<std::string> Args(std::vector<std::string> more) {
    more.insert(more.begin(), {"--headless", "--data-dir", dataDir.string()});
    return more;
  }
  static bool HasErrorLine(const test::ProgramResult& r) {
    return r.err.find("[error]") != std::string::npos;
  }
};

TEST_F(GameProgramTest, StartsOnTheNamedStageOfTheShippedCatalogue) {
  test::ProgramResult r = RunTumbleweld(Args({"--stage", "1-1", "--max-seconds", "2"}));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("Game: 1-1"), std::string::npos) << r.err;
  EXPECT_FALSE(HasErrorLine(r)) << r.err;
}

TEST_F(GameProgramTest, WithoutAStageStartsOnTheRecommendedOne) {
  const fs::path file = WriteCatalogue({{{1, 1, 0}, {"#P"}}, {{1, 2, 0}, {"#P"}}});
  ClearedStageIdList::Add({1, 1, 0});
  PreferenceStore::I().Save();
  test::ProgramResult r = RunTumbleweld(Args({"--stages", file.string(), "--max-seconds", "1"}));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("Game: 1-2"), std::string::npos) << r.err;
}

TEST_F(GameProgramTest, UnknownStageLeavesForTheStageMap) {
  test::ProgramResult r = RunTumbleweld(Args({"--stage", "9-9", "--max-seconds", "1"}));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("Select: stage map view, target 1-1"), std::string::npos) << r.err;
}

TEST_F(GameProgramTest, BrokenCatalogueStopsWithOneMessageAndTouchesNothingSaved) {
  ClearedStageIdList::Add({1, 1, 0});
  PreferenceStore::I().Save();
  std::map<fs::path, std::string> before;
  for (const auto& e : fs::directory_iterator(dataDir)) before[e.path()] = Slurp(e.path());
  const fs::path broken = dataDir / "broken.json";
  {
    std::string json = test::CatalogueJson({{{2, 3, 0}, {"#P"}}});
    json.replace(json.find("\"Size\": [2,1,1]"), 15, "\"Size\": [2,1,2]");
    std::ofstream(broken) << json;
  }
  before[broken] = Slurp(broken);

  test::ProgramResult r = RunTumbleweld(Args({"--stages", broken.string()}));
  EXPECT_EQ(r.exitCode, 2);
  ASSERT_EQ(r.ErrLines().size(), 1u) << r.err;
  EXPECT_NE(r.err.find("broken.json"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("2-3"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("BlockList"), std::string::npos) << r.err;

  std::map<fs::path, std::string> after;
  for (const auto& e : fs::directory_iterator(dataDir)) after[e.path()] = Slurp(e.path());
  EXPECT_EQ(after, before);

  r = RunTumbleweld(Args({"--stages", (dataDir / "nowhere.json").string()}));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("nowhere.json"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tw

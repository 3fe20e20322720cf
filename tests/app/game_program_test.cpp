/*
 * Runs the program headless with scripted arguments and judges it from outside: by its exit code,
 * its standard error and the JSON trace on its standard output. Args points a run at the fixture's
 * data directory, RunTumbleweld returns what the run wrote, and Events picks the trace lines of
 * one kind out of that output. Saved progress reaches a run through the data directory, so a test
 * has to save it before the run starts.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/program_runner.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/preference_store.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test::RunTumbleweld;

// Reads raw bytes, so two snapshots of a file compare exactly. A file that cannot be opened gives
// an empty string, just as an empty file does.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class GameProgramTest : public test::GameTest {
 protected:
  std::vector<std::string> Args(std::vector<std::string> more) {
    // The common options go in front of the test's own. The data directory is the fixture's, so
    // the run works on what the test saved there.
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

// Trace lines of one kind of event.
std::vector<nlohmann::json> Events(const std::string& out, const std::string& event) {
  std::vector<nlohmann::json> found;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    // With exceptions off, a line that is not JSON comes back discarded: it fails the test, but
    // the scan goes on. A traced run's standard output must therefore hold nothing but JSON lines.
    // Matches keep their order, so callers can index them by time.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << line;
    if (!j.is_discarded() && j.value("event", "") == event) found.push_back(j);
  }
  return found;
}

TEST_F(GameProgramTest, MovesPlayTurnsAndTheTraceShowsThem) {
  // A floor ending in the goal, the player and, one cell apart, the fusion block; the goal
  // lies one cell past where these moves stand the body up.
  const fs::path file = WriteCatalogue({{{1, 1, 0}, {"####G", "P.F.."}}});
  test::ProgramResult r =
      RunTumbleweld(Args({"--stages", file.string(), "--stage", "1-1", "--moves", "+x,+x,undo,-x",
                          "--trace", "--exit-on", "Idle", "--max-seconds", "30"}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto states = Events(r.out, "state");
  ASSERT_GE(states.size(), 3u);
  EXPECT_EQ(states.back()["state"], "Play");
  // Play begins 80 frames (1.34 s, one frame of slack) after the stage was published.
  int initFrame = -1;
  int playFrame = -1;
  for (const auto& s : states) {
    // Takes the last Initialize but the first Play, so entering Play again later does not stretch
    // the measured wait.
    if (s["state"] == "Initialize") initFrame = s["frame"];
    if (s["state"] == "Play" && playFrame < 0) playFrame = s["frame"];
  }
  EXPECT_GE(playFrame - initFrame, 80);
  EXPECT_LE(playFrame - initFrame, 81);

  const auto turns = Events(r.out, "turn");
  // Four moves give three turns, because the undo is traced as an event of its own.
  ASSERT_EQ(turns.size(), 3u) << r.out;
  // The first tip fuses with the partner, the second stands the body up.
  const int m = 3;  // one fusion block: a margin of three cells
  EXPECT_EQ(turns[0]["input"], "+x");
  // Without the margin, the player starts at x 0 and the partner at x 2. The first tip lays them
  // at x 1 and 2, so the player is traced at (4,4,3). The second stands them up at x 3, partner at
  // y 1 and player above it at y 2, still short of the goal at x 4.
  EXPECT_EQ(turns[0]["player"], nlohmann::json({1 + m, 1 + m, m}));
  EXPECT_EQ(turns[0]["partner"], nlohmann::json({2 + m, 1 + m, m}));
  EXPECT_EQ(turns[1]["player"], nlohmann::json({3 + m, 2 + m, m}));
  EXPECT_EQ(turns[1]["partner"], nlohmann::json({3 + m, 1 + m, m}));
  const auto undos = Events(r.out, "undo");
  ASSERT_EQ(undos.size(), 1u);
  EXPECT_EQ(undos[0]["player"], turns[0]["player"]);
  EXPECT_EQ(turns[2]["input"], "-x");
  EXPECT_TRUE(turns[2]["moved"]);
  EXPECT_FALSE(HasErrorLine(r)) << r.err;
}

TEST_F(GameProgramTest, WithoutAStageTheTitleOpensAndMovesAloneStartTheRecommendedStage) {
  const fs::path file = WriteCatalogue({{{1, 1, 0}, {"#P"}}, {{1, 2, 0}, {"#P"}}});
  // With 1-1 cleared and saved, the recommended stage is 1-2, which the second run below must
  // start.
  ClearedStageIdList::Add({1, 1, 0});
  PreferenceStore::I().Save();
  test::ProgramResult title =
      RunTumbleweld(Args({"--stages", file.string(), "--max-seconds", "1", "--trace"}));
  EXPECT_EQ(title.exitCode, 0) << title.err;
  // Compared as text, so the order of the keys and the 0.0 form of the time matter here.
  EXPECT_NE(title.out.find(R"("event":"scene","frame":0,"gameTime":0.0,"name":"Title")"),
            std::string::npos)
      << title.out;
  EXPECT_EQ(title.err.find("Game:"), std::string::npos) << title.err;
  // Scripted moves need a stage.
  test::ProgramResult moves =
      RunTumbleweld(Args({"--stages", file.string(), "--max-seconds", "1", "--moves", "+x"}));
  EXPECT_EQ(moves.exitCode, 0) << moves.err;
  EXPECT_NE(moves.err.find("Game: 1-2"), std::string::npos) << moves.err;
}

TEST_F(GameProgramTest, UnknownStageLeavesForTheStageMap) {
  test::ProgramResult r = RunTumbleweld(Args({"--stage", "9-9", "--max-seconds", "1"}));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("Select: stage map view, target 1-1"), std::string::npos) << r.err;
  // Told on standard error by the front end, not as a line of the game's log.
  EXPECT_NE(r.err.find("tumbleweld: --stage 9-9: the catalogue has no such stage\n"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(HasErrorLine(r)) << r.err;
  // The trace shows the game as it is, without a line for the message.
  test::ProgramResult traced =
      RunTumbleweld(Args({"--stage", "9-9", "--max-seconds", "1", "--trace"}));
  EXPECT_EQ(traced.out.find("9-9: the catalogue"), std::string::npos) << traced.out;
}

TEST_F(GameProgramTest, BrokenCatalogueStopsWithOneMessageAndTouchesNothingSaved) {
  ClearedStageIdList::Add({1, 1, 0});
  PreferenceStore::I().Save();
  std::map<fs::path, std::string> before;
  for (const auto& e : fs::directory_iterator(dataDir)) before[e.path()] = Slurp(e.path());
  const fs::path broken = dataDir / "broken.json";
  {
    std::string json = test::CatalogueJson({{{2, 3, 0}, {"#P"}}});
    // Both strings are 15 characters long. The size now spans 2*1*2 = 4 cells while the block list
    // still describes 2*1*1 = 2, so the two disagree. If the fixture's JSON were spaced
    // differently, find would miss and replace would throw.
    json.replace(json.find("\"Size\": [2,1,1]"), 15, "\"Size\": [2,1,2]");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read back and before the program opens it.
    std::ofstream(broken) << json;
  }
  // Written after the snapshot, so it is added by hand; otherwise the listing afterwards would
  // show one file too many.
  before[broken] = Slurp(broken);

  test::ProgramResult r = RunTumbleweld(Args({"--stages", broken.string()}));
  EXPECT_EQ(r.exitCode, 2);
  ASSERT_EQ(r.ErrLines().size(), 1u) << r.err;
  EXPECT_NE(r.err.find("broken.json"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("2-3"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("BlockList"), std::string::npos) << r.err;

  std::map<fs::path, std::string> after;
  for (const auto& e : fs::directory_iterator(dataDir)) after[e.path()] = Slurp(e.path());
  // Comparing whole maps catches a file that was added, removed or changed.
  EXPECT_EQ(after, before);

  r = RunTumbleweld(Args({"--stages", (dataDir / "nowhere.json").string()}));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("nowhere.json"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tw

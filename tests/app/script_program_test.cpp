/*
 * Runs the program headless with scripted input and judges it by its exit code, its error text and
 * the JSON lines it prints. Run adds the common arguments, Lines picks the wanted events out of
 * the output, and Story shortens them to strings that a test compares with a whole expected list,
 * so an extra, missing or reordered event fails. Runs within one test share a data folder, so
 * progress saved by the first is there for the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/program_runner.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

using Json = nlohmann::json;
using test::RunTumbleweld;

// 1-1's stored solution.
constexpr const char* SOLUTION_1_1 = "+x +x +z +z +x";

// The real program played from outside with --script, through the select screens.
class ScriptProgramTest : public test::GameTest {
 protected:
  test::ProgramResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--headless", "--data-dir", dataDir.string(), "--trace"});
    return RunTumbleweld(args);
  }
  // The trace lines of these events, in order.
  static std::vector<Json> Lines(const std::string& out, const std::vector<std::string>& events) {
    std::vector<Json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
      // With exceptions turned off, text that is not JSON parses to a discarded value, which is
      // not an object and is skipped by the next line.
      Json j = Json::parse(line, nullptr, false);
      if (!j.is_object()) continue;
      for (const std::string& e : events) {
        // The default keeps a line without an event from throwing. A name given twice in events
        // would add its line twice.
        if (j.value("event", "") == e) lines.push_back(j);
      }
    }
    return lines;
  }
  // "scene:Select", "view:map+", "choose:1-2", "state:Play", "select:1-2".
  static std::vector<std::string> Story(const std::vector<Json>& lines) {
    std::vector<std::string> story;
    for (const Json& j : lines) {
      // Indexing a const Json by a key it lacks is undefined, so the lines must come from Lines,
      // which keeps only those with a wanted event.
      const std::string e = j["event"];
      if (e == "scene") story.push_back("scene:" + j["name"].get<std::string>());
      if (e == "view") {
        story.push_back("view:" + j["name"].get<std::string>() + (j["shown"] ? "+" : "-"));
      }
      if (e == "select") story.push_back("select:" + j["target"].get<std::string>());
      if (e == "choose") {
        // A choice on the map carries a stage and gives "choose:1-2"; one on the group picker has
        // just a number, so group 2 gives "choose:2".
        story.push_back("choose:" + (j.contains("stage") ? j["stage"].get<std::string>()
                                                         : std::to_string(j["group"].get<int>())));
      }
      if (e == "state") story.push_back("state:" + j["state"].get<std::string>());
    }
    return story;
  }
};

TEST_F(ScriptProgramTest, AClearLeadsToTheMapWhereTheUnlockedStageStartsOnceItsUnlockHasEnded) {
  // The first Enter comes a second into 1-2's unlock and does nothing; the second starts it.
  test::ProgramResult r = Run({"--stage", "1-1", "--script",
                               std::string(SOLUTION_1_1) + " wait:3.5 key:Return wait:4 key:Return",
                               "--exit-on", "Idle", "--max-seconds", "40"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<Json> lines = Lines(r.out, {"scene", "view", "select", "choose", "state"});
  const std::vector<std::string> story = Story(lines);
  const std::vector<std::string> expected = {
      "scene:Game", "state:Loading", "view:tutorial+",   "state:Initialize",
      "state:Play", "state:Clear",   "state:Cleared",    "scene:Select",
      "view:map+",  "select:1-2",    "choose:1-2",       "view:map-",
      "scene:Game", "state:Loading", "state:Initialize", "state:Play"};
  EXPECT_EQ(story, expected);
  double shown = 0;
  double chosen = 0;
  for (const Json& j : lines) {
    // Each match overwrites the one before, so shown ends as the time of the map: view:tutorial+
    // comes earlier, and view:map- has shown set to false.
    if (j["event"] == "view" && j["shown"] == true) shown = j["time"];
    if (j["event"] == "choose") chosen = j["time"];
  }
  // Had the first Enter been taken during the unlock, the choice would follow the map too closely
  // and fail here.
  EXPECT_GE(chosen - shown, 2.39);

  // The next run on the same data knows 1-1 is cleared: the map it falls back to (the asked
  // stage does not exist) recommends 1-2.
  test::ProgramResult again =
      Run({"--stage", "9-9", "--script", "wait:1", "--exit-on", "Idle", "--max-seconds", "10"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  const std::vector<std::string> next = Story(Lines(again.out, {"scene", "view", "select"}));
  EXPECT_EQ(next,
            (std::vector<std::string>{"scene:Game", "scene:Select", "view:map+", "select:1-2"}));
}

TEST_F(ScriptProgramTest, TapsAndKeysChooseAGroupAndGoBack) {
  // Back from 1-1's map to the picker, a drag to group 2's page, a tap on its card, Escape.
  test::ProgramResult r =
      Run({"--stage", "9-9", "--script",
           "wait:1 key:Escape wait:1 drag:900,1500,300,1500,0.2 wait:1 tap:540,800 wait:1 "
           "key:backspace wait:1",
           "--exit-on", "Idle", "--max-seconds", "30"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> story = Story(Lines(r.out, {"view", "choose"}));
  // The drag adds no line of its own, but choose:2 shows that it turned the page before the tap.
  // The last two entries show key:backspace going back just as key:Escape did at the start.
  EXPECT_EQ(story,
            (std::vector<std::string>{"view:map+", "view:map-", "view:group+", "choose:2",
                                      "view:group-", "view:map+", "view:map-", "view:group+"}));
}

TEST_F(ScriptProgramTest, FromTheTitleThreeEntersReachTheRecommendedStage) {
  // Without --stage the run begins at the title. The Enters leave the title, choose group 1 and
  // choose stage 1-1 in turn; the script ends there, and the run still goes on until the stage is
  // in play.
  test::ProgramResult r = Run({"--script", "wait:2 key:Return wait:1 key:Return wait:1 key:Return",
                               "--exit-on", "Idle", "--max-seconds", "20"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> story = Story(Lines(r.out, {"scene", "view", "choose", "state"}));
  const std::vector<std::string> expected = {
      "scene:Title", "view:title+",   "view:title-",    "scene:Select",     "view:group+",
      "choose:1",    "view:group-",   "view:map+",      "choose:1-1",       "view:map-",
      "scene:Game",  "state:Loading", "view:tutorial+", "state:Initialize", "state:Play"};
  EXPECT_EQ(story, expected);
}

TEST_F(ScriptProgramTest, EscapeOpensTheSettingsAndTheKeyboardSwitchesTheMusicOffForGood) {
  test::ProgramResult r =
      Run({"--stage", "1-2", "--script", "wait:2 key:Escape wait:1 key:Tab key:Return key:Escape",
           "--exit-on", "Idle", "--max-seconds", "20"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Story(Lines(r.out, {"view"})),
            (std::vector<std::string>{"view:settings+", "view:settings-"}));
  // What the next start reads.
  PreferenceStore::Discard();
  // The run saved its settings from outside this test, so values already held in memory here must
  // go before the read below.
  PrefsManager::ClearCache();
  // The default is true, so a switch that was never saved fails too.
  EXPECT_FALSE(PrefsManager::GetBool("IS_BGM", true));
}

TEST_F(ScriptProgramTest, AKeyTheGameDoesNotReadIsRefusedBeforeAnythingRuns) {
  // No --exit-on or time limit is needed, since the refused script ends the run with exit code 2.
  test::ProgramResult r = Run({"--stage", "1-1", "--script", "key:Hyper"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("key:Hyper"), std::string::npos) << r.err;
  // A scene line in the output would mean that the game had started before the script was checked.
  EXPECT_EQ(r.out.find("\"scene\""), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tw

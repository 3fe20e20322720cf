#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/program_runner.h"
#include "engine/platform/preference_store.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using test::RunTumbleweld;

constexpr const char* MOVE_NAMES[] = {"+x", "-x", "+z", "-z"};

// Scripted headless runs of the real program on the shipped catalogue, read back from
// their traces.
class TraceProgramTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    std::string error;
    std::optional<GameContent> content = GameContent::Load(GameContent::DefaultStagesFile(), error);
    ASSERT_TRUE(content) << error;
    shipped = content->stages;
  }

  // The stored solution of a shipped stage, as --moves tokens.
  std::vector<std::string> Answer(IdSet id) const {
    std::vector<std::string> moves;
    for (InputType input : shipped->GetStageData(id)->AnswerInputs) {
      moves.push_back(MOVE_NAMES[static_cast<int>(input)]);
    }
    return moves;
  }
  static std::string Join(const std::vector<std::string>& tokens) {
    std::string joined;
    for (const std::string& t : tokens) joined += (joined.empty() ? "" : ",") + t;
    return joined;
  }

  test::ProgramResult Run(std::vector<std::string> args, const fs::path& data = {}) {
    args.insert(args.begin(),
                {"--headless", "--data-dir", (data.empty() ? dataDir : data).string(), "--trace"});
    return RunTumbleweld(args);
  }

  // Every line of the trace; a line that is not a JSON object fails the test.
  static std::vector<Json> Lines(const std::string& out) {
    std::vector<Json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
      Json j = Json::parse(line, nullptr, false);
      EXPECT_TRUE(j.is_object()) << line;
      if (j.is_object()) lines.push_back(std::move(j));
    }
    return lines;
  }
  static std::vector<Json> Only(const std::vector<Json>& lines, const std::string& event) {
    std::vector<Json> found;
    for (const Json& j : lines) {
      if (j.value("event", "") == event) found.push_back(j);
    }
    return found;
  }
  // The first line of `event` whose `key` is `value`.
  static Json Find(const std::vector<Json>& lines, const std::string& event, const std::string& key,
                   const Json& value) {
    for (const Json& j : lines) {
      if (j.value("event", "") == event && j.contains(key) && j[key] == value) return j;
    }
    ADD_FAILURE() << "no " << event << " line with " << key << " = " << value.dump();
    return Json::object();
  }
  static bool Cell(const Json& j) {
    return j.is_array() && j.size() == 3 && j[0].is_number_integer() && j[1].is_number_integer() &&
           j[2].is_number_integer();
  }

  decltype(GameContent::stages) shipped;
};

TEST_F(TraceProgramTest, AClearOfAShippedStageTracesTheDocumentedLinesInOrder) {
  const std::vector<std::string> answer = Answer({1, 1, 0});
  test::ProgramResult r =
      Run({"--stage", "1-1", "--dev", "--moves", Join(answer), "--exit-on", "Cleared"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
  const std::vector<Json> lines = Lines(r.out);
  ASSERT_FALSE(lines.empty());

  int64_t lastFrame = 0;
  for (const Json& j : lines) {
    SCOPED_TRACE(j.dump());
    ASSERT_TRUE(j["frame"].is_number_integer());
    ASSERT_TRUE(j["time"].is_number());
    ASSERT_TRUE(j["event"].is_string());
    const int64_t frame = j["frame"];
    EXPECT_GE(frame, lastFrame);
    lastFrame = frame;
    // Headless: fixed steps of 1/60 s, and no slow motion before the clear has finished.
    EXPECT_NEAR(j["time"].get<double>(), static_cast<double>(frame) / 60.0, 1e-4);
    EXPECT_EQ(j["timeScale"], 1.0);
  }

  EXPECT_EQ(lines.front()["event"], "start");
  EXPECT_EQ(lines.front()["dev"], true);

  // The events that tell the story, sounds and log lines aside.
  std::vector<std::string> story;
  for (const Json& j : lines) {
    const std::string event = j["event"];
    if (event == "scene") story.push_back("scene " + j["name"].get<std::string>());
    if (event == "state") story.push_back(j["state"]);
    if (event == "turn") story.push_back("turn " + j["input"].get<std::string>());
  }
  std::vector<std::string> expected = {"scene Game", "Loading", "Initialize", "Play"};
  for (size_t i = 0; i + 1 < answer.size(); ++i) expected.push_back("turn " + answer[i]);
  // The goal clears inside the last turn, before the turn has ended.
  expected.insert(expected.end(), {"Clear", "turn " + answer.back(), "Cleared"});
  EXPECT_EQ(story, expected);
  EXPECT_EQ(lines.back()["event"], "state");
  EXPECT_EQ(lines.back()["state"], "Cleared");

  const std::vector<Json> turns = Only(lines, "turn");
  for (const Json& turn : turns) {
    SCOPED_TRACE(turn.dump());
    EXPECT_EQ(turn["moved"], true);
    EXPECT_TRUE(Cell(turn["player"]));
    EXPECT_TRUE(turn["partner"].is_null() || Cell(turn["partner"]));
  }
  // Fused and standing: the partner straight above or below the player cube.
  const Json& last = turns.back();
  ASSERT_TRUE(Cell(last["partner"]));
  EXPECT_EQ(last["partner"][0], last["player"][0]);
  EXPECT_EQ(last["partner"][2], last["player"][2]);
  EXPECT_EQ(std::abs(last["partner"][1].get<int>() - last["player"][1].get<int>()), 1);

  // Sounds and the log arrive in the same stream.
  const int64_t play = Find(lines, "state", "state", "Play")["frame"];
  EXPECT_LT(Find(lines, "se", "name", "SHOW_STAGE")["frame"].get<int64_t>(), play);
  EXPECT_EQ(Find(lines, "log", "message", "Game: 1-1")["level"], "info");
  // The first move goes in one frame after play begins: its tip sound is in that frame.
  EXPECT_EQ(Find(lines, "se", "name", "PLAYER_ROTATE")["frame"].get<int64_t>(), play + 1);

  // Cleared about 1.1 s after the turn that reached the goal.
  const int64_t clear = Find(lines, "state", "state", "Clear")["frame"];
  const int64_t cleared = Find(lines, "state", "state", "Cleared")["frame"];
  EXPECT_EQ(last["frame"], clear);
  EXPECT_NEAR(static_cast<double>(cleared - clear), 66.0, 1.0);
  EXPECT_EQ(Find(lines, "se", "name", "GOAL_PLAYER_HIDE")["frame"], cleared);
}

TEST_F(TraceProgramTest, AfterAClearSelectTakesOverOneSecondLaterAtFullSpeedWithTheUnlocks) {
  std::vector<std::string> moves = Answer({1, 4, 0});
  // One move too many: the stage is gone before it could be played.
  moves.push_back("-x");
  test::ProgramResult r =
      Run({"--stage", "1-4", "--moves", Join(moves), "--exit-on", "Idle", "--max-seconds", "30"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<Json> lines = Lines(r.out);
  const Json cleared = Find(lines, "state", "state", "Cleared");
  const Json select = Find(lines, "scene", "name", "Select");
  ASSERT_FALSE(cleared.empty());
  ASSERT_FALSE(select.empty());

  // One second of game time, give or take the frame the switch takes.
  const double gameDelay = select["gameTime"].get<double>() - cleared["gameTime"].get<double>();
  EXPECT_GE(gameDelay, 1.0 - 1e-3);
  EXPECT_LE(gameDelay, 1.0 + 2.0 / 60.0);
  // The slow motion made that second longer in real time, and ended at full speed.
  const double realDelay = select["time"].get<double>() - cleared["time"].get<double>();
  EXPECT_GT(realDelay, gameDelay + 0.2);
  EXPECT_EQ(select["timeScale"], 1.0);

  // The stage map opens on the next stage, with what this clear unlocked.
  const std::vector<Json> arguments = Only(lines, "select");
  ASSERT_EQ(arguments.size(), 1u);
  EXPECT_EQ(arguments[0]["groupView"], false);
  EXPECT_EQ(arguments[0]["target"], "1-5");
  EXPECT_EQ(arguments[0]["unlocked"], Json({"1-5", "1-4-1"}));
  EXPECT_GE(arguments[0]["frame"].get<int64_t>(), select["frame"].get<int64_t>());

  EXPECT_EQ(Find(lines, "log", "level", "warning")["message"],
            "--moves: the stage was left with 1 token(s) not played, from \"-x\"");
  EXPECT_EQ(Only(lines, "turn").size(), moves.size() - 1);
}

TEST_F(TraceProgramTest, TheSameScriptGivesTheSameTraceByteForByte) {
  // Moves, a fall out of the stage and its undo, a wait, a retry and a cut stage's moves.
  const std::vector<std::string> args = {
      "--stage",       "2-1",
      "--moves",       "+x,undo,-x,+z,wait:0.75,undo,retry," + Join(Answer({2, 1, 0})),
      "--exit-on",     "Idle",
      "--max-seconds", "40"};
  const fs::path first = dataDir / "first";
  const fs::path second = dataDir / "second";
  test::ProgramResult a = Run(args, first);
  test::ProgramResult b = Run(args, second);
  ASSERT_EQ(a.exitCode, 0) << a.err;
  ASSERT_EQ(b.exitCode, 0) << b.err;
  const std::vector<Json> lines = Lines(a.out);
  EXPECT_FALSE(Only(lines, "undo").empty());
  EXPECT_FALSE(Find(lines, "state", "state", "None").empty());
  EXPECT_FALSE(Find(lines, "state", "state", "Cleared").empty());
  EXPECT_EQ(a.out, b.out);
}

TEST_F(TraceProgramTest, AStageEnteredAgainComesBackWithOneResumeLineAndItsTurnsUndoable) {
  std::vector<std::string> moves = Answer({1, 2, 0});
  ASSERT_GE(moves.size(), 3u);
  moves.pop_back();  // short of the clear
  test::ProgramResult first = Run({"--stage", "1-2", "--moves", Join(moves), "--exit-on", "Idle"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::vector<Json> turns = Only(Lines(first.out), "turn");
  ASSERT_EQ(turns.size(), moves.size());

  // Moves wait for the restore, so the first undo takes back the last turn played before.
  const std::vector<std::string> undos(moves.size() + 1, "undo");
  test::ProgramResult again = Run({"--stage", "1-2", "--moves", Join(undos), "--exit-on", "Idle"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.err.find("[warning]"), std::string::npos) << again.err;
  const std::vector<Json> lines = Lines(again.out);
  EXPECT_TRUE(Only(lines, "turn").empty()) << "restored turns are not traced again";
  const Json resume = Find(lines, "resume", "moves", static_cast<int>(moves.size()));
  EXPECT_EQ(resume["player"], turns.back()["player"]);
  EXPECT_EQ(resume["partner"], turns.back()["partner"]);
  // Play began, then the restore came at once: no sound or turn in between.
  const Json play = Find(lines, "state", "state", "Play");
  EXPECT_EQ(resume["frame"], play["frame"]);
  const std::vector<Json> sounds = Only(lines, "se");
  EXPECT_TRUE(sounds.empty() || sounds.back()["frame"] < play["frame"] ||
              sounds.back()["name"] == "UNDO");
  const std::vector<Json> undone = Only(lines, "undo");
  ASSERT_EQ(undone.size(), undos.size());
  for (size_t k = 0; k + 1 < turns.size(); ++k) {
    SCOPED_TRACE("undo " + std::to_string(k + 1));
    EXPECT_EQ(undone[k]["player"], turns[turns.size() - 2 - k]["player"]);
    EXPECT_EQ(undone[k]["partner"], turns[turns.size() - 2 - k]["partner"]);
  }
  // Back at the start, where one more undo changes nothing.
  EXPECT_EQ(undone.back()["player"], undone[undone.size() - 2]["player"]);

  // Undone to the start: a third run starts as a new one would.
  test::ProgramResult third = Run({"--stage", "1-2", "--moves", "wait:0.1", "--exit-on", "Idle"});
  EXPECT_TRUE(Only(Lines(third.out), "resume").empty());
}

TEST_F(TraceProgramTest, FreshStartsTheStageWithoutItsRecordAndTracesAsANewDataFolderDoes) {
  const std::vector<std::string> moves = Answer({1, 2, 0});
  test::ProgramResult played =
      Run({"--stage", "1-2", "--moves", moves.front(), "--exit-on", "Idle"});
  ASSERT_EQ(played.exitCode, 0) << played.err;
  const std::vector<std::string> args = {"--stage",   "1-2",       "--moves",
                                         Join(moves), "--exit-on", "Cleared"};
  std::vector<std::string> fresh = args;
  fresh.push_back("--fresh");
  test::ProgramResult a = Run(fresh);
  test::ProgramResult b = Run(args, dataDir / "new");
  ASSERT_EQ(a.exitCode, 0) << a.err;
  EXPECT_TRUE(Only(Lines(a.out), "resume").empty());
  EXPECT_EQ(a.out, b.out);
}

// A save killed half way leaves its temporary beside the record; the next start clears away
// those of processes gone, and what it plays leaves none of its own.
TEST_F(TraceProgramTest, AStartRemovesTheTemporariesOfKilledSaves) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const fs::path left = dataDir / ("resume.json.tmp-" + std::to_string(child) + "-0");
  std::ofstream(left) << "{\"format\":\"tumbl";
  // The first process runs: this is a save of its in progress.
  const fs::path running = dataDir / "resume.json.tmp-1-0";
  std::ofstream(running) << "{";
  test::ProgramResult r =
      Run({"--stage", "1-2", "--moves", Answer({1, 2, 0}).front(), "--exit-on", "Idle"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(fs::exists(left));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_TRUE(fs::exists(dataDir / "resume.json")) << "the turn's record, written by the end";
  size_t temporaries = 0;
  for (const auto& e : fs::directory_iterator(dataDir)) {
    temporaries += e.path().filename().string().find(".tmp") != std::string::npos;
  }
  EXPECT_EQ(temporaries, 1u);
}

TEST_F(TraceProgramTest, MovesLinesFollowTheCountAndABestLineTellsOfANewBest) {
  struct Case {
    std::string name;
    std::string moves;
    std::vector<int> counts;
    std::optional<int> best;  // the best line's moves; none: no best line
  };
  const std::string answer = Join(Answer({1, 1, 0}));
  const Case runs[] = {
      {.name = "an undone move, then the solution",
       .moves = "+x,undo," + answer,
       .counts = {1, 0, 1, 2, 3, 4, 5},
       .best = 5},
      {.name = "a longer clear",
       .moves = "+x,-x," + answer,
       .counts = {1, 2, 3, 4, 5, 6, 7},
       .best = std::nullopt},
      {.name = "a retry, then the solution again",
       .moves = "+x,retry," + answer,
       .counts = {1, 0, 1, 2, 3, 4, 5},
       .best = std::nullopt},
  };
  for (const Case& run : runs) {
    SCOPED_TRACE(run.name);
    test::ProgramResult r = Run(
        {"--stage", "1-1", "--moves", run.moves, "--exit-on", "Cleared", "--max-seconds", "30"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<Json> lines = Lines(r.out);
    std::vector<int> counts;
    for (const Json& j : Only(lines, "moves")) counts.push_back(j["count"]);
    EXPECT_EQ(counts, run.counts);
    const std::vector<Json> best = Only(lines, "best");
    ASSERT_EQ(best.size(), run.best ? 1u : 0u);
    if (run.best) {
      EXPECT_EQ(best[0]["stage"], "1-1");
      EXPECT_EQ(best[0]["moves"], *run.best);
    }
  }
  EXPECT_EQ(PreferenceStore(dataDir / PreferenceStore::FILE_NAME).GetString("BEST_MOVE_COUNT"),
            "1010:5");
}

TEST_F(TraceProgramTest, ABrokenBestCountIsReportedAndNothingElseIsLost) {
  std::ofstream(dataDir / PreferenceStore::FILE_NAME)
      << R"({"format": "tumbleweld-preferences", "version": 1, "values": [)"
      << R"({"key": "BEST_MOVE_COUNT", "string": "1010:4,garbage"},)"
      << R"({"key": "CLEARED_STAGE_ID", "string": "1010"}, {"key": "IS_SE", "int": 0}]})";
  test::ProgramResult r = Run({"--stage", "1-1", "--moves", Join(Answer({1, 1, 0})), "--exit-on",
                               "Cleared", "--max-seconds", "30"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<Json> lines = Lines(r.out);
  int reports = 0;
  for (const Json& j : Only(lines, "log")) {
    const std::string message = j["message"];
    if (message.find("BEST_MOVE_COUNT") == std::string::npos) continue;
    ++reports;
    EXPECT_EQ(j["level"], "warning");
    EXPECT_NE(message.find("\"garbage\""), std::string::npos) << message;
  }
  EXPECT_EQ(reports, 1);
  // 5 moves do not beat the stored 4; the unreadable entry and the other keys stay.
  EXPECT_TRUE(Only(lines, "best").empty());
  PreferenceStore stored(dataDir / PreferenceStore::FILE_NAME);
  EXPECT_EQ(stored.GetString("BEST_MOVE_COUNT"), "1010:4,garbage");
  EXPECT_EQ(stored.GetString("CLEARED_STAGE_ID"), "1010");
  EXPECT_EQ(stored.GetInt("IS_SE", 1), 0);
}

TEST_F(TraceProgramTest, TheFirstLineTellsDevelopmentModeAndLanguage) {
  struct Case {
    std::vector<std::string> args;
    bool dev;
    std::string language;
  };
  for (const Case& c :
       {Case{{"--lang", "en"}, false, "en"}, Case{{"--dev", "--lang", "ja"}, true, "ja"}}) {
    std::vector<std::string> args = {"--stage", "1-2", "--max-seconds", "0.1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    test::ProgramResult r = Run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<Json> lines = Lines(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0]["event"], "start");
    EXPECT_EQ(lines[0]["frame"], 0);
    EXPECT_EQ(lines[0]["dev"], c.dev);
    EXPECT_EQ(lines[0]["systemLanguage"], c.language);
  }
}

TEST_F(TraceProgramTest, ExitOnStopsAtItsEventAndFailsWhenItNeverComes) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    int exitCode;
    std::string lastState;
  };
  const Case cases[] = {
      // Off the -x side of the floor at once.
      {"game over", {"--moves", "-x", "--exit-on", "GameOver"}, 0, "GameOver"},
      // The time runs out in the frame of the fall: the event still counts.
      {"game over in the last frame",
       {"--moves", "-x", "--exit-on", "GameOver", "--max-seconds", "1.7"},
       0,
       "GameOver"},
      {"idle without moves", {"--exit-on", "Idle"}, 0, "Play"},
      {"a clear that never comes",
       {"--moves", "+z", "--exit-on", "Cleared", "--max-seconds", "4"},
       3,
       "Play"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--stage", "1-2"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // A data folder per case: a stage left unfinished would come back in the next one.
    test::ProgramResult r = Run(args, dataDir / c.name);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    const std::vector<Json> lines = Lines(r.out);
    const std::vector<Json> states = Only(lines, "state");
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back()["state"], c.lastState) << r.out;
    if (c.exitCode == 0) {
      // Stopped in the frame the event happened.
      EXPECT_EQ(lines.back()["frame"], states.back()["frame"]);
    } else {
      EXPECT_NE(r.err.find("--exit-on Cleared: not reached"), std::string::npos) << r.err;
    }
  }
}

// H on a stage in play traces the hint: the first move of the stored (shortest) answer on
// 1-2, whose way is unique, and from a fall out of the stage no move and one undo back.
TEST_F(TraceProgramTest, TheHintKeyTracesTheMoveOrTheUndosBack) {
  const std::string first = Answer({1, 2, 0}).front();
  struct Case {
    const char* name;
    std::string script;
    Json hint;
  };
  const Case cases[] = {
      {"at the start", "wait:2 key:h wait:0.2", {{"move", first}}},
      {"after a refused move", "-z wait:0.5 key:h wait:0.2", {{"move", first}}},
      {"after a fall",
       "+x wait:0.5 key:h wait:0.2",
       {{"move", nullptr}, {"stuck", true}, {"undos", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ProgramResult r =
        Run({"--stage", "1-2", "--script", c.script, "--exit-on", "Idle", "--max-seconds", "20"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<Json> hints = Only(Lines(r.out), "hint");
    ASSERT_EQ(hints.size(), 1u) << r.out;
    for (const auto& [key, value] : c.hint.items()) EXPECT_EQ(hints[0][key], value) << key;
    EXPECT_EQ(hints[0].contains("stuck"), c.hint.contains("stuck"));
  }
}

}  // namespace
}  // namespace tw

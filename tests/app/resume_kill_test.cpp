// The resume record under SIGKILL: the real program plays random inputs headless and is
// killed at a random moment, again and again; each time a new start must bring back the
// position and the undo history the last finished turn or undo left (or the one in flight),
// never a broken or half-applied record.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace tw {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// A body as the trace writes it: [player, partner].
using Body = Json;
using Stack = std::vector<Body>;

// A cut stage: fusions, cuts and falls out of the stage all come up in random play.
constexpr const char* STAGE = "2-1";

// A longer run by environment (scripts/kill-test.sh --resume): TW_RESUME_KILLS kills.
int KillsWanted() {
  const char* n = std::getenv("TW_RESUME_KILLS");
  return n ? std::atoi(n) : 0;
}

std::vector<Json> TraceLines(const std::string& out) {
  std::vector<Json> lines;
  std::istringstream in(out);
  // A line cut short by the kill has no newline and is not read.
  for (std::string line; std::getline(in, line);) {
    if (in.eof()) break;
    Json j = Json::parse(line, nullptr, false);
    if (j.is_object()) lines.push_back(std::move(j));
  }
  return lines;
}

Body BodyOf(const Json& line) {
  return Json::array({line["player"], line["partner"]});
}

std::string RandomMoves(std::mt19937& random, int count) {
  static const char* MOVES[] = {"+x", "-x", "+z", "-z"};
  std::string tokens;
  for (int i = 0; i < count; ++i) {
    const int roll = std::uniform_int_distribution<int>(0, 99)(random);
    const char* token = roll < 68 ? MOVES[roll % 4] : roll < 97 ? "undo" : "retry";
    tokens += (tokens.empty() ? "" : ",") + std::string(token);
  }
  return tokens;
}

// What the trace says of the undo history: one entry after each line that changed it.
struct Told {
  std::vector<Stack> stacks;
};

Told Follow(const std::vector<Json>& lines, const Stack& before) {
  Told told;
  told.stacks.push_back(before);
  for (const Json& j : lines) {
    const std::string event = j.value("event", "");
    Stack next = told.stacks.back();
    if (event == "resume") {
      EXPECT_EQ(j["moves"].get<size_t>(), next.size()) << "a start restored another record";
      continue;
    } else if (event == "turn" && j["moved"] == true) {
      next.push_back(BodyOf(j));
    } else if (event == "undo" && !next.empty()) {
      next.pop_back();
    } else if (event == "state" && (j["state"] == "None" || j["state"] == "Clear")) {
      next.clear();
    } else {
      continue;
    }
    told.stacks.push_back(std::move(next));
  }
  return told;
}

class ResumeKillTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::MakeTempDir("tw-resume-kill"); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  std::vector<std::string> Args(const std::string& moves, bool toTheEnd) const {
    std::vector<std::string> args = {TW_PROGRAM_PATH, "--headless", "--data-dir",
                                     dir.string(),    "--stage",    STAGE,
                                     "--moves",       moves,        "--trace"};
    if (toTheEnd) args.insert(args.end(), {"--exit-on", "Idle"});
    return args;
  }

  // A new start with `undos` undos: the restored stack, top first, then the start.
  std::vector<Body> Restored(size_t undos, size_t& restoredMoves) {
    int code = -1;
    const std::string moves = undos == 0 ? "wait:0.05" : [&] {
      std::string t;
      for (size_t i = 0; i < undos; ++i) t += (i ? "," : "") + std::string("undo");
      return t;
    }();
    const std::vector<Json> lines = TraceLines(test::RunToEnd(Args(moves, true), code, true));
    EXPECT_EQ(code, 0);
    std::vector<Body> chain;
    restoredMoves = 0;
    for (const Json& j : lines) {
      const std::string event = j.value("event", "");
      if (event == "log" && j["level"] != "info") ADD_FAILURE() << j.dump();
      if (event == "resume") {
        restoredMoves = j["moves"].get<size_t>();
        chain.push_back(BodyOf(j));
      }
      if (event == "undo") chain.push_back(BodyOf(j));
      if (event == "turn") ADD_FAILURE() << "a turn without a move: " << j.dump();
    }
    return chain;
  }

  fs::path dir;
};

TEST_F(ResumeKillTest, AKilledGameComesBackAsItsLastFinishedTurnLeftIt) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);

  // Where the stage starts: one undo on a new data folder.
  size_t none = 0;
  const std::vector<Body> spawn = Restored(1, none);
  ASSERT_EQ(spawn.size(), 1u);
  const Body start = spawn.front();

  const int wanted = KillsWanted();
  // Each kill costs two starts of the program: CI has two, one of each kind.
  const int maxKills = wanted > 0 ? wanted : 2;
  Stack stack;  // the undo history the data folder holds, oldest first
  int kills = 0;
  int midTurn = 0;
  // Of those, how many found a history older than the trace's last (a write on its way).
  int behind = 0;
  for (; kills < maxKills; ++kills) {
    SCOPED_TRACE("kill " + std::to_string(kills + 1));
    test::Child c = test::Spawn(Args(RandomMoves(random, 80), false), true);
    ASSERT_GT(c.pid, 0);
    // A few turns and undos in, then at a random moment: often in the middle of a turn.
    const size_t waitFor = std::uniform_int_distribution<size_t>(1, 10)(random);
    std::string out;
    size_t seen = 0;
    while (seen < waitFor && test::ReadSome(c.out, out, 5000)) {
      seen = 0;
      for (const Json& j : TraceLines(out)) {
        const std::string event = j.value("event", "");
        seen += event == "turn" || event == "undo";
      }
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 250000)(random)));
    kill(c.pid, SIGKILL);
    int status = 0;
    waitpid(c.pid, &status, 0);
    while (test::ReadSome(c.out, out, 1000)) {
    }
    close(c.out);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before the kill";

    const Told told = Follow(TraceLines(out), stack);
    const Stack& last = told.stacks.back();
    // Every other time the whole history is undone, else the next run goes on from it.
    const bool undoAll = kills % 2 == 1;
    size_t n = 0;
    const std::vector<Body> chain = Restored(undoAll ? last.size() + 2 : 0, n);

    // What a kill may leave: the history as the trace last told it, or with the turn, undo
    // or retry in flight done too (a retry or a clear is told before its record goes). The
    // record is written off the game's thread, so the trace may run ahead of the disk: a
    // history told earlier in the run is what a write still on its way leaves, the newest
    // first; a history never told is never right.
    std::vector<Stack> allowed = {last};
    if (!last.empty()) allowed.push_back(Stack(last.begin(), last.end() - 1));
    if (n == last.size() + 1) {
      Stack withMove = last;
      withMove.push_back(chain.front());
      allowed.push_back(withMove);
    }
    const size_t inFlight = allowed.size();
    for (size_t k = told.stacks.size() - 1; k-- > 0;) allowed.push_back(told.stacks[k]);
    // With the whole history undone, each undo shows the turn before it, then the start.
    const size_t undos = last.size() + 2;
    if (undoAll) {
      ASSERT_EQ(chain.size(), undos + (n > 0 ? 1 : 0));
    }
    auto fits = [&](const Stack& candidate) {
      if (candidate.size() != n || (n > 0 && chain.front() != candidate.back())) return false;
      if (!undoAll) return true;
      const size_t first = n > 0 ? 1 : 0;
      for (size_t k = 1; k <= undos; ++k) {
        if (chain[first + k - 1] != (k < n ? candidate[n - 1 - k] : start)) return false;
      }
      return true;
    };
    const auto match = std::find_if(allowed.begin(), allowed.end(), fits);
    ASSERT_NE(match, allowed.end())
        << n << " moves restored, last " << (chain.empty() ? "" : chain[0].dump()) << "\ntold "
        << Json(last).dump() << "\nrestored " << Json(chain).dump();
    midTurn += *match != last;
    behind += match - allowed.begin() >= static_cast<std::ptrdiff_t>(inFlight) && *match != last;
    if (undoAll) {
      stack.clear();
    } else {
      stack = *match;
    }
  }
  std::printf(
      "resume kills: %d (%d with a turn, undo or retry in flight, %d of them behind the trace)\n",
      kills, midTurn, behind);
}

}  // namespace
}  // namespace tw

// The program ends cleanly whatever the game is doing in the frame the run stops: its
// normal exit code and no sanitizer report.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/program_runner.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

using test::RunTumbleweld;

bool HasSanitizerReport(const std::string& err) {
  return err.find("Sanitizer") != std::string::npos ||
         err.find("runtime error") != std::string::npos;
}

class ExitAtAnyMomentTest : public test::GameTest {};

// Stage 1-1 of the shipped catalogue, cleared by +x +x +z +z +x: Play from 1.35 s, each
// turn 0.13 s, the fusion in the fourth, the clear from 2.22 s, the slowed finale, and
// stage select loading at about 4.67 s (unscaled time, which --max-seconds counts).
TEST_F(ExitAtAnyMomentTest, TimeLimitInAnyFrameExitsCleanly) {
  struct Moment {
    const char* name;
    const char* moves;
    const char* maxSeconds;
  };
  const Moment moments[] = {
      {.name = "loading the stage", .moves = "+x", .maxSeconds = "0.02"},
      {.name = "raising the blocks", .moves = "+x", .maxSeconds = "0.6"},
      {.name = "popping the player in", .moves = "+x", .maxSeconds = "1.2"},
      {.name = "first turn", .moves = "+x +x +z +z +x", .maxSeconds = "1.42"},
      {.name = "turn that fuses", .moves = "+x +x +z +z +x", .maxSeconds = "1.9"},
      {.name = "undo", .moves = "+x +x undo", .maxSeconds = "1.65"},
      {.name = "retry", .moves = "+x +x retry", .maxSeconds = "1.69"},
      {.name = "reloading after retry", .moves = "+x +x retry", .maxSeconds = "1.72"},
      {.name = "the clear", .moves = "+x +x +z +z +x", .maxSeconds = "2.5"},
      {.name = "the slowed finale", .moves = "+x +x +z +z +x", .maxSeconds = "3.5"},
      {.name = "stage select loading", .moves = "+x +x +z +z +x", .maxSeconds = "4.67"},
      {.name = "stage select showing", .moves = "+x +x +z +z +x", .maxSeconds = "5.2"},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.name);
    test::ProgramResult r =
        RunTumbleweld({"--headless", "--data-dir", dataDir.string(), "--stage", "1-1", "--moves",
                       m.moves, "--max-seconds", m.maxSeconds});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(HasSanitizerReport(r.err)) << r.err;
  }
}

struct Terminated {
  bool signalled = false;
  int status = 0;
  std::string err;
};

// Runs the program and sends it SIGTERM as soon as its trace shows a turn begin.
Terminated TerminateMidTurn(const std::filesystem::path& dataDir, bool headless) {
  Terminated t;
  int out[2];
  if (::pipe(out) != 0) return t;
  const std::string errPath = (dataDir / "stderr.txt").string();
  // Headless runs go as fast as they can: the time limit is far beyond what they reach
  // before the signal, so only the signal can end them.
  std::vector<std::string> args{TW_PROGRAM_PATH,
                                "--data-dir",
                                dataDir.string(),
                                "--stage",
                                "1-1",
                                "--moves",
                                "+x +x +z +z +x",
                                "--trace",
                                "--max-seconds",
                                headless ? "100000" : "20"};
  if (headless) args.push_back("--headless");
  const pid_t pid = ::fork();
  if (pid < 0) return t;
  if (pid == 0) {
    for (auto& [k, v] : test::OffscreenEnvironment()) ::setenv(k.c_str(), v.c_str(), 1);
    ::dup2(out[1], STDOUT_FILENO);
    FILE* err = std::freopen(errPath.c_str(), "w", stderr);
    (void)err;
    ::close(out[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  FILE* trace = ::fdopen(out[0], "r");
  std::string line;
  for (int c; (c = std::fgetc(trace)) != EOF;) {
    if (c != '\n') {
      line.push_back(static_cast<char>(c));
      continue;
    }
    if (!t.signalled && line.find("PLAYER_ROTATE") != std::string::npos) {
      ::kill(pid, SIGTERM);
      t.signalled = true;
    }
    line.clear();
  }
  std::fclose(trace);
  ::waitpid(pid, &t.status, 0);
  std::FILE* errFile = std::fopen(errPath.c_str(), "r");
  for (int c; errFile && (c = std::fgetc(errFile)) != EOF;) t.err.push_back(static_cast<char>(c));
  if (errFile) std::fclose(errFile);
  return t;
}

// A windowed run in real time gets the signal while the cube is turning (SDL turns it into
// the window's quit event); a headless run takes it as a quit request of its own.
TEST_F(ExitAtAnyMomentTest, TerminationSignalMidTurnExitsCleanly) {
  for (const bool headless : {false, true}) {
    SCOPED_TRACE(headless ? "headless" : "windowed");
    const Terminated t = TerminateMidTurn(dataDir, headless);
    EXPECT_TRUE(t.signalled) << t.err;
    ASSERT_TRUE(WIFEXITED(t.status)) << "ended by signal " << WTERMSIG(t.status) << "\n" << t.err;
    EXPECT_EQ(WEXITSTATUS(t.status), 0) << t.err;
    EXPECT_FALSE(HasSanitizerReport(t.err)) << t.err;
  }
}

}  // namespace
}  // namespace tw

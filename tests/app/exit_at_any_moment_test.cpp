// The program ends cleanly whatever the game is doing in the frame the run stops: its
// normal exit code and no sanitizer report.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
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

// A windowed run in real time, stopped by SIGTERM as soon as the trace shows a turn begin:
// the signal lands while the cube is turning.
TEST_F(ExitAtAnyMomentTest, TerminationSignalMidTurnExitsCleanly) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const std::string errPath = (dataDir / "stderr.txt").string();
  std::vector<std::string> args{TW_PROGRAM_PATH, "--data-dir", dataDir.string(), "--stage",
                                "1-1",           "--moves",    "+x +x +z +z +x", "--trace",
                                "--max-seconds", "20"};
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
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
  bool signalled = false;
  for (int c; (c = std::fgetc(trace)) != EOF;) {
    if (c != '\n') {
      line.push_back(static_cast<char>(c));
      continue;
    }
    if (!signalled && line.find("PLAYER_ROTATE") != std::string::npos) {
      ::kill(pid, SIGTERM);
      signalled = true;
    }
    line.clear();
  }
  std::fclose(trace);
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::FILE* errFile = std::fopen(errPath.c_str(), "r");
  std::string err;
  for (int c; errFile && (c = std::fgetc(errFile)) != EOF;) err.push_back(static_cast<char>(c));
  if (errFile) std::fclose(errFile);

  EXPECT_TRUE(signalled) << err;
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << err;
  EXPECT_EQ(WEXITSTATUS(status), 0) << err;
  EXPECT_FALSE(HasSanitizerReport(err)) << err;
}

}  // namespace
}  // namespace tw

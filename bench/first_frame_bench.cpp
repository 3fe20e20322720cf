// Process start to the first frame on the screen: the game on 1-1 (a tutorial card comes with
// the stage), the game on 1-4 (no card), and the floor program (the same window and GL
// context, one cleared frame). Each run is a real process; the time runs from spawning it
// to the byte it writes once its first frame is presented (see first_frame_signal.h). The
// three are run in turn in every iteration, so a machine whose load changes slows them
// alike; the counters are medians over the iterations, in milliseconds (NAME_ms wall time,
// NAME_cpu_ms the CPU time of all the program's threads by then, which load disturbs less),
// and the ratios of the game's wall-time medians to the floor's.
//
// BM_FirstFrame runs with a shader cache warmed by earlier runs, as a returning player's;
// BM_FirstFrameEmptyShaderCache empties it before every run, as on a player's first start.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/platform/first_frame_signal.h"

extern char** environ;

namespace {

// The descriptor the child writes its byte to.
constexpr int SIGNAL_FD = 3;

struct Run {
  const char* name;
  std::vector<std::string> args;
};

// CPU time the process `pid` has used so far, all its threads, in milliseconds.
double CpuMs(pid_t pid) {
  namespace fs = std::filesystem;
  double ns = 0;
  std::error_code ec;
  for (const fs::directory_entry& task :
       fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream stat(task.path() / "schedstat");
    double running = 0;
    if (stat >> running) ns += running;
  }
  return ns / 1e6;
}

struct FirstFrame {
  double ms = 0;     // wall time from the spawn
  double cpuMs = 0;  // CPU time the program used by then, every thread
};

// Spawning `args` until its first frame; nothing when it failed to start, exited without a
// frame, or did not exit cleanly.
std::optional<FirstFrame> RunToFirstFrame(std::vector<std::string> args) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 leaves the copy open across exec.
  posix_spawn_file_actions_adddup2(&actions, fds[1], SIGNAL_FD);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return std::nullopt;
  }
  char byte = 0;
  ssize_t got = 0;
  do {
    got = read(fds[0], &byte, 1);
  } while (got < 0 && errno == EINTR);
  const auto presented = std::chrono::steady_clock::now();
  const double cpu = CpuMs(pid);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got != 1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return FirstFrame{std::chrono::duration<double, std::milli>(presented - start).count(), cpu};
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

const std::filesystem::path& BinaryDir() {
  static const std::filesystem::path dir = TW_BENCH_BINARY_DIR;
  return dir;
}

void SetChildEnvironment() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  // Preferences of the benchmark's own (the window size the game opens at stays the default).
  setenv("XDG_DATA_HOME", (BinaryDir() / "first-frame-data").c_str(), 1);
  // A shader cache of its own, warmed by the first runs, as a returning player's would be.
  setenv("MESA_SHADER_CACHE_DIR", (BinaryDir() / "first-frame-mesa-cache").c_str(), 1);
  setenv(tw::FIRST_FRAME_FD_VARIABLE, std::to_string(SIGNAL_FD).c_str(), 1);
}

// A shader cache with nothing in it yet, for the next run only.
void EmptyShaderCache() {
  const std::filesystem::path cache = BinaryDir() / "first-frame-empty-mesa-cache";
  std::error_code ec;
  std::filesystem::remove_all(cache, ec);
  setenv("MESA_SHADER_CACHE_DIR", cache.c_str(), 1);
}

void MeasureFirstFrames(benchmark::State& state, bool emptyShaderCache) {
  SetChildEnvironment();
  const std::vector<Run> runs = {
      {"floor", {TW_FLOOR_PATH}},
      {"game_1-1", {TW_PROGRAM_PATH, "--stage", "1-1", "--max-seconds", "0.001"}},
      {"game_1-4", {TW_PROGRAM_PATH, "--stage", "1-4", "--max-seconds", "0.001"}},
  };
  // Once untimed: files and caches warm, the preference file written.
  for (const Run& run : runs) {
    if (!RunToFirstFrame(run.args)) {
      state.SkipWithError((std::string(run.args[0]) + " gave no first frame").c_str());
      return;
    }
  }
  std::vector<std::vector<double>> times(runs.size());
  std::vector<std::vector<double>> cpuTimes(runs.size());
  for (auto _ : state) {
    for (size_t i = 0; i < runs.size(); ++i) {
      if (emptyShaderCache) {
        state.PauseTiming();
        EmptyShaderCache();
        state.ResumeTiming();
      }
      const std::optional<FirstFrame> frame = RunToFirstFrame(runs[i].args);
      if (!frame) {
        state.SkipWithError((std::string(runs[i].name) + ": the program failed").c_str());
        return;
      }
      times[i].push_back(frame->ms);
      cpuTimes[i].push_back(frame->cpuMs);
    }
  }
  std::vector<double> medians;
  for (size_t i = 0; i < runs.size(); ++i) {
    medians.push_back(Median(times[i]));
    state.counters[std::string(runs[i].name) + "_ms"] = medians.back();
    state.counters[std::string(runs[i].name) + "_cpu_ms"] = Median(cpuTimes[i]);
  }
  if (medians[0] > 0) {
    state.counters["ratio_1-1"] = medians[1] / medians[0];
    state.counters["ratio_1-4"] = medians[2] / medians[0];
  }
}

void BM_FirstFrame(benchmark::State& state) {
  MeasureFirstFrames(state, false);
}
// An iteration is one run of each program; the time per iteration is their sum.
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

void BM_FirstFrameEmptyShaderCache(benchmark::State& state) {
  MeasureFirstFrames(state, true);
}
BENCHMARK(BM_FirstFrameEmptyShaderCache)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(9);

}  // namespace

BENCHMARK_MAIN();

/*
 * Runs the built program as a child process and hands back its exit code and everything it
 * printed. The child writes to files, not pipes, so it can't block on a full pipe while the parent
 * waits for it to end; the files are read and removed afterwards.
 */
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace tw::test {

struct ProgramResult {
  // Stays -1 when the child could not be started.
  int exitCode = -1;
  std::string out;
  std::string err;
  std::vector<std::string> ErrLines() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// Runs the real program with `args`; `env` entries are added to (or replace) this
// process's environment for the child only.
inline ProgramResult RunTumbleweld(const std::vector<std::string>& args,
                                   const std::map<std::string, std::string>& env = {}) {
  const std::filesystem::path dir = std::filesystem::path(TW_TEST_BINARY_DIR) / "program-runs";
  std::filesystem::create_directories(dir);
  // The process id keeps test processes that run side by side from sharing files.
  const std::string stem = (dir / std::to_string(::getpid())).string();
  const std::string outPath = stem + ".out";
  const std::string errPath = stem + ".err";

  std::vector<std::string> argStore{TW_PROGRAM_PATH};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into argStore, so it must be complete first: growing it later would move the
  // strings.
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::map<std::string, std::string> merged;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    // Splits at the first "=", so "A=b=c" gives the name "A" and the value "b=c".
    const size_t eq = entry.find('=');
    if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (auto& [k, v] : env) merged[k] = v;
  std::vector<std::string> envStore;
  for (auto& [k, v] : merged) envStore.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  ProgramResult result;
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives 128 plus its number, as a shell does: SIGKILL, 9, gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  auto slurp = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  result.out = slurp(outPath);
  result.err = slurp(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return result;
}

// A windowed run without a display: SDL's offscreen driver. Mesa's driver does not free all
// it allocates, so leak checking is off for these runs.
inline std::map<std::string, std::string> OffscreenEnvironment() {
  return {{"SDL_VIDEODRIVER", "offscreen"},
          {"MESA_SHADER_CACHE_DIR", TW_TEST_BINARY_DIR "/mesa-cache"},
          {"ASAN_OPTIONS", "detect_leaks=0"}};
}

}  // namespace tw::test

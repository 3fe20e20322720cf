#pragma once

// Child processes for tests that restart or kill the program for real: started with their
// standard output on a pipe, read as it comes.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace tw::test {

struct Child {
  pid_t pid = -1;
  int out = -1;
};

// Starts `args` (args[0] is the program's path) with its standard output on a pipe;
// `quiet` sends its standard error to /dev/null.
inline Child Spawn(const std::vector<std::string>& args, bool quiet = false) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    if (quiet) {
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, STDERR_FILENO);
    }
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  return {pid, fds[0]};
}

// Appends what the child has written within `timeoutMs`; false once its output has ended.
inline bool ReadSome(int fd, std::string& into, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return true;
  char buffer[4096];
  ssize_t n = read(fd, buffer, sizeof buffer);
  if (n <= 0) return false;
  into.append(buffer, static_cast<size_t>(n));
  return true;
}

// Runs `args` to its end; its standard output.
inline std::string RunToEnd(const std::vector<std::string>& args, int& exitCode,
                            bool quiet = false) {
  Child c = Spawn(args, quiet);
  std::string out;
  while (ReadSome(c.out, out, 10000)) {
  }
  close(c.out);
  int status = 0;
  waitpid(c.pid, &status, 0);
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

}  // namespace tw::test

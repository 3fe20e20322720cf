#pragma once

#include <sys/resource.h>

#include <csignal>

namespace tw::test {

// While it lives, no file of this process may grow past a few bytes: writes fail with
// EFBIG as on a full disk (the signal that would end the process is ignored).
class FullDisk {
 public:
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &saved);
    previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &tiny);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit saved{};
  void (*previous)(int) = nullptr;
};

}  // namespace tw::test

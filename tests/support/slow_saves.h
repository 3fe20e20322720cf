#pragma once

#include <chrono>
#include <thread>

#include "engine/platform/preference_store.h"

namespace tw::test {

// While it lives every atomic save takes its time (the hook stands before each one's
// rename), so a call that does not wait for a background write comes before it lands.
class SlowSaves {
 public:
  SlowSaves() { detail::preferenceStoreBeforeRename = Wait; }
  ~SlowSaves() { detail::preferenceStoreBeforeRename = nullptr; }
  SlowSaves(const SlowSaves&) = delete;
  SlowSaves& operator=(const SlowSaves&) = delete;

 private:
  static void Wait() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }
};

}  // namespace tw::test

// Helper process of the services tests: records cleared stages in a data folder of its own
// so the tests can restart the game for real, or kill it in the middle of a save.
//
//   prefs_crash_child DIR add-forever   keep adding the next stage; print each packed id
//                                       once its Add has returned, and "w" when a save's
//                                       temporary file is complete, lingering there a moment
//                                       so that a kill can land before the rename
//   prefs_crash_child DIR add G S N...  add the given stages, then quit normally
//   prefs_crash_child DIR print         print the cleared list: "packed,packed,..."
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/preference_store.h"
#include "game/stage_data/cleared_stage_id_list.h"

namespace {

// The i-th stage of an endless run of distinct, growing identifiers.
tw::IdSet NthStage(int i) {
  return tw::IdSet{1 + i / 900, 1 + (i / 10) % 90, i % 10};
}

void Report(int packed) {
  std::string line = std::to_string(packed) + "\n";
  // Straight to the pipe: nothing may sit in a buffer when the kill comes.
  ssize_t unused = ::write(STDOUT_FILENO, line.data(), line.size());
  (void)unused;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s DIR add-forever|add G S N...|print\n", argv[0]);
    return 2;
  }
  tw::Log::SetEchoToStderr(true);
  tw::SetDataDirectory(argv[1]);
  const std::string_view mode = argv[2];
  if (mode == "add-forever") {
    tw::detail::preferenceStoreBeforeRename = [] {
      ssize_t unused = ::write(STDOUT_FILENO, "w\n", 2);
      (void)unused;
      ::usleep(300);
    };
    for (int i = static_cast<int>(tw::ClearedStageIdList::Get().size());; ++i) {
      tw::ClearedStageIdList::Add(NthStage(i));
      Report(NthStage(i).ToInt());
    }
  }
  if (mode == "add") {
    for (int i = 3; i + 2 < argc; i += 3) {
      tw::ClearedStageIdList::Add(
          tw::IdSet{std::atoi(argv[i]), std::atoi(argv[i + 1]), std::atoi(argv[i + 2])});
    }
    return tw::PreferenceStore::I().Save() ? 0 : 1;
  }
  if (mode == "print") {
    std::string text;
    for (const tw::IdSet& id : tw::ClearedStageIdList::Get()) {
      if (!text.empty()) text += ",";
      text += std::to_string(id.ToInt());
    }
    std::printf("%s\n", text.c_str());
    return 0;
  }
  std::fprintf(stderr, "unknown mode: %s\n", argv[2]);
  return 2;
}

// The preference file: whatever a data folder holds, the store starts, and what it saves
// reads back to the same values.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/preference_store.h"

namespace {

// The lambda runs on the first call and its result is kept for the process, so each input reuses
// one temporary folder.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    tw::Log::SetEchoToStderr(false);
    tw::detail::syncWrites = false;
    // mkdtemp overwrites the trailing XXXXXX in place, which is why the template is a writable
    // string and not a constant.
    std::string templ = (std::filesystem::temp_directory_path() / "tw-fuzz-prefs-XXXXXX").string();
    if (!mkdtemp(templ.data())) std::abort();
    return std::filesystem::path(templ);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& dir = Folder();
  std::error_code ec;
  // Entries left by the previous input go first, so a result depends on the current bytes alone.
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    std::filesystem::remove_all(e.path(), ec);
  }
  const std::filesystem::path file = dir / tw::PreferenceStore::FILE_NAME;
  {
    // The inner scope closes the stream, so the bytes are written out before the store opens the
    // file.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  tw::PreferenceStore store(file);
  (void)store.GetString("CLEARED_STAGE_ID");
  (void)store.GetInt("IS_BGM", 1);
  (void)store.GetFloat("VOLUME", 1.0f);
  store.SetInt("FUZZ", 1);
  if (!store.Save()) std::abort();
  // Counted after SetInt, so FUZZ is included in the number the reopened store must report.
  const int keys = store.KeyCount();
  tw::PreferenceStore again(file);
  if (again.KeyCount() != keys || again.GetInt("FUZZ") != 1) std::abort();
  return 0;
}

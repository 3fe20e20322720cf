#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/services/prefs_list_manager.h"
#include "common/services/prefs_manager.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/preference_store.h"
#include "support/engine_fixture.h"

namespace tw::test {

// A fresh engine and an empty data folder of its own per test. Restart() stands for quitting
// and starting the program again on the same folder.
class ServicesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::string templ = (std::filesystem::temp_directory_path() / "tw-services-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dataDir = templ;
    SetDataDirectory(dataDir);
    ForgetProcessState();
  }
  void TearDown() override {
    ForgetProcessState();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    EngineTest::TearDown();
  }

  // Saves what the program would save on quitting, then forgets everything in memory.
  void Restart() {
    PreferenceStore::I().Save();
    ForgetProcessState();
  }
  // Forgets the in-memory state without saving (the process died).
  virtual void ForgetProcessState() {
    PreferenceStore::Discard();
    PrefsManager::ClearCache();
    PrefsListManager::ClearCache();
  }
  // The text stored under `key`, as a fresh process would read it from the file.
  std::string StoredText(const std::string& key) {
    PreferenceStore fromFile(dataDir / PreferenceStore::FILE_NAME);
    return fromFile.GetString(key, "<absent>");
  }
  bool StoredHasKey(const std::string& key) {
    return PreferenceStore(dataDir / PreferenceStore::FILE_NAME).HasKey(key);
  }

  std::filesystem::path dataDir;
};

}  // namespace tw::test

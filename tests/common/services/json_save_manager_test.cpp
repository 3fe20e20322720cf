/*
 * Checks how the save record moves between memory and SaveData.json: tests fill the file with raw
 * bytes or through the manager, then compare the loaded appVersion, the error log and the bytes on
 * disk. The fixture's raw helpers take the path from the manager, so both sides work on the same
 * file. An appVersion of 100 is what a record holds when the file supplies no usable one.
 */
#include "common/services/json_save_manager.h"

#include <fstream>
#include <sstream>
#include <string>

#include "common/services/singleton_manager_object.h"
#include "common/services_fixture.h"
#include "engine/core/log.h"
#include "support/full_disk.h"

namespace tw {
namespace {

class JsonSaveManagerTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    SceneObject& persistent = SceneObject::Create("SingletonManagerObject");
    persistent.AddComponent<SingletonManagerObject>();
    manager = &persistent.AddComponent<JsonSaveManager>();
  }
  void WriteSaveFile(const std::string& bytes) {
    std::ofstream(JsonSaveManager::JsonFilePath(), std::ios::binary) << bytes;
  }
  std::string SaveFileText() {
    std::ifstream in(JsonSaveManager::JsonFilePath(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  JsonSaveManager* manager = nullptr;
};

TEST_F(JsonSaveManagerTest, NoFileGivesANewRecordQuietly) {
  LogCapture log;
  EXPECT_EQ(manager->Load().appVersion, 100);
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(JsonSaveManager::I(), manager);
  EXPECT_EQ(JsonSaveManager::JsonFilePath(), dataDir / "SaveData.json");
}

TEST_F(JsonSaveManagerTest, ReadsTheRecordOrReportsWhatIsWrong) {
  struct Case {
    const char* text;
    int version;
    int errors;
  };
  // Valid JSON without the field, even a bare null, quietly gives 100, while unparsable text or a
  // wrong type gives 100 and one error. 4294967296 is 2^32: cut down to 32 bits it would become 0,
  // so expecting 100 shows that the range is checked.
  for (Case c : {Case{R"({"appVersion":7})", 7, 0}, Case{R"({"appVersion":7,"extra":[1]})", 7, 0},
                 Case{"{}", 100, 0}, Case{"null", 100, 0}, Case{"not json", 100, 1},
                 Case{"", 100, 1}, Case{R"({"appVersion":"7"})", 100, 1},
                 Case{R"({"appVersion":4294967296})", 100, 1}, Case{"[7]", 100, 1}}) {
    WriteSaveFile(c.text);
    LogCapture log;
    EXPECT_EQ(manager->Load().appVersion, c.version) << c.text;
    EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << c.text;
    if (c.errors > 0) {
      EXPECT_NE(log.Entries().back().message.find("SaveData.json"), std::string::npos);
    }
    // Nothing is repaired or deleted.
    EXPECT_EQ(SaveFileText(), c.text);
  }
}

TEST_F(JsonSaveManagerTest, SaveThenLoadRoundTrips) {
  manager->Save(JsonSaveData{});
  EXPECT_EQ(SaveFileText(), R"({"appVersion":100})");
  EXPECT_EQ(manager->Load().appVersion, 100);
  manager->Save(JsonSaveData{-3});
  EXPECT_EQ(manager->Load().appVersion, -3);
  JsonSaveManager::DeleteSaveData();
  EXPECT_FALSE(std::filesystem::exists(JsonSaveManager::JsonFilePath()));
  JsonSaveManager::DeleteSaveData();  // nothing to delete
}

TEST_F(JsonSaveManagerTest, AFailedSaveIsReportedAndLeavesTheOldFile) {
  manager->Save(JsonSaveData{5});
  LogCapture log;
  {
    // The full disk lasts only for this block, so the load below works normally. Reading back 5
    // shows that the failed write of 6 did not truncate the old file first.
    test::FullDisk full;
    manager->Save(JsonSaveData{6});
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(manager->Load().appVersion, 5);
}

TEST_F(JsonSaveManagerTest, ABrokenFileAtStartIsReportedOnce) {
  WriteSaveFile("{broken");
  LogCapture log;
  // Load is never called here, so the one error has to come from adding the component.
  SceneObject::Create("other").AddComponent<JsonSaveManager>();
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace tw

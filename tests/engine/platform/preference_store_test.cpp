#include "engine/platform/preference_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<fs::path> KeptAside(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) out.push_back(e.path());
  }
  return out;
}

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "tw-prefstore-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir = templ;
    file = dir / PreferenceStore::FILE_NAME;
  }
  void TearDown() override {
    detail::preferenceStoreBeforeRename = nullptr;
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  fs::path file;
};

TEST_F(PreferenceStoreTest, ValuesRoundTripExactlyThroughTheFile) {
  const std::vector<float> floats = {0.1f,
                                     -2.25f,
                                     1.0f / 3.0f,
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::denorm_min(),
                                     -0.0f,
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  const std::vector<std::string> strings = {"",
                                            "Ja",
                                            "クリア,済み",
                                            std::string("a\0b", 3),
                                            "\xff\xfe broken utf-8",
                                            "line\nbreak \"quoted\""};
  {
    PreferenceStore store(file);
    store.SetInt("min", INT32_MIN);
    store.SetInt("max", INT32_MAX);
    for (size_t i = 0; i < floats.size(); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    for (size_t i = 0; i < strings.size(); ++i)
      store.SetString("s" + std::to_string(i), strings[i]);
    store.SetString("\xc3\x28 key", "value of a key that is not UTF-8");
    ASSERT_TRUE(store.Save());
  }
  LogCapture log;
  PreferenceStore store(file);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(store.GetInt("min"), INT32_MIN);
  EXPECT_EQ(store.GetInt("max"), INT32_MAX);
  for (size_t i = 0; i < floats.size(); ++i) {
    const float got = store.GetFloat("f" + std::to_string(i));
    EXPECT_EQ(got, floats[i]) << i;
    EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;
  }
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
  for (size_t i = 0; i < strings.size(); ++i) {
    EXPECT_EQ(store.GetString("s" + std::to_string(i)), strings[i]) << i;
  }
  EXPECT_EQ(store.GetString("\xc3\x28 key"), "value of a key that is not UTF-8");
  EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
}

TEST_F(PreferenceStoreTest, TypesKeysAndDeletes) {
  PreferenceStore store(file);
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a"), 0);
  EXPECT_EQ(store.GetFloat("a"), 0.0f);
  EXPECT_EQ(store.GetString("a"), "");
  EXPECT_EQ(store.GetInt("a", 7), 7);

  store.SetString("a", "text");
  EXPECT_TRUE(store.HasKey("a"));
  // Another type under the key reads as the default of the asked type.
  EXPECT_EQ(store.GetInt("a", 5), 5);
  EXPECT_EQ(store.GetFloat("a"), 0.0f);
  store.SetInt("a", 3);  // a set replaces the value and its type
  EXPECT_EQ(store.GetInt("a"), 3);
  EXPECT_EQ(store.GetString("a", "none"), "none");

  store.DeleteKey("a");
  EXPECT_FALSE(store.HasKey("a"));
  store.DeleteKey("never there");
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(PreferenceStore(file).HasKey("a"));
}

TEST_F(PreferenceStoreTest, MissingFileIsAnEmptyStoreWithoutComplaint) {
  LogCapture log;
  PreferenceStore store(file);
  EXPECT_EQ(store.KeyCount(), 0);
  EXPECT_TRUE(log.Entries().empty());
  // Nothing changed: nothing to write.
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(fs::exists(file));
}

struct BrokenFile {
  const char* name;
  std::string bytes;
};

class PreferenceStoreBrokenFileTest : public PreferenceStoreTest,
                                      public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(PreferenceStoreBrokenFileTest, IsKeptAsideReportedAndTheStoreStartsEmpty) {
  WriteBytes(file, GetParam().bytes);
  LogCapture log;
  PreferenceStore store(file);
  EXPECT_EQ(store.KeyCount(), 0);
  EXPECT_FALSE(fs::exists(file));
  auto aside = KeptAside(dir);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), GetParam().bytes);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  const std::string& message = log.Entries().back().message;
  EXPECT_NE(message.find(file.string()), std::string::npos) << message;
  EXPECT_NE(message.find(aside[0].filename().string()), std::string::npos) << message;

  // The next save writes a good file again, and the kept copy stays.
  store.SetInt("IS_BGM", 0);
  ASSERT_TRUE(store.Save());
  LogCapture again;
  EXPECT_EQ(PreferenceStore(file).GetInt("IS_BGM", 1), 0);
  EXPECT_EQ(again.Count(LogLevel::Error), 0);
  EXPECT_EQ(KeptAside(dir).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PreferenceStoreBrokenFileTest,
    ::testing::Values(
        BrokenFile{"Empty", ""}, BrokenFile{"Garbage", std::string("\x00\x01\xff garbage", 11)},
        BrokenFile{"Truncated",
                   R"({"format":"tumbleweld-preferences","version":1,"values":[{"key":"a","int":)"},
        BrokenFile{"OtherJson", R"({"IS_BGM":1})"}, BrokenFile{"Array", "[1,2,3]"},
        BrokenFile{"NewerVersion",
                   R"({"format":"tumbleweld-preferences","version":2,"values":[]})"},
        BrokenFile{"ValuesNotAList",
                   R"({"format":"tumbleweld-preferences","version":1,"values":{"a":1}})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, UnreadableEntriesAreDroppedAndTheRestIsKept) {
  WriteBytes(file, R"({"format":"tumbleweld-preferences","version":1,"values":[
      {"key":"good","int":4},
      {"key":"tooBig","int":4294967296},
      {"key":"badFloat","float":"1.5x"},
      {"key":"noValue"},
      {"int":3},
      "not an entry",
      {"key":"alsoGood","string":"ok"}]})");
  LogCapture log;
  PreferenceStore store(file);
  EXPECT_EQ(store.KeyCount(), 2);
  EXPECT_EQ(store.GetInt("good"), 4);
  EXPECT_EQ(store.GetString("alsoGood"), "ok");
  EXPECT_EQ(KeptAside(dir).size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  // What survived is written back at the next save.
  EXPECT_TRUE(store.IsDirty());
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(file).KeyCount(), 2);
}

TEST_F(PreferenceStoreTest, OnlyAPlainFileIsRead) {
  // A link to a good preference file elsewhere is not followed.
  fs::path outside = dir / "elsewhere";
  fs::create_directory(outside);
  {
    PreferenceStore other(outside / "prefs.json");
    other.SetInt("secret", 1);
    ASSERT_TRUE(other.Save());
  }
  fs::create_symlink(outside / "prefs.json", file);
  LogCapture log;
  PreferenceStore store(file);
  EXPECT_FALSE(store.HasKey("secret"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(KeptAside(dir).size(), 1u);
  store.SetInt("mine", 2);
  ASSERT_TRUE(store.Save());
  // The target of the link was not written through either.
  EXPECT_EQ(PreferenceStore(outside / "prefs.json").GetInt("mine", -1), -1);
  EXPECT_EQ(PreferenceStore(file).GetInt("mine"), 2);
}

TEST_F(PreferenceStoreTest, OversizedFileIsNotRead) {
  { std::ofstream out(file); }
  fs::resize_file(file, PreferenceStore::MAX_FILE_SIZE + 1);
  LogCapture log;
  PreferenceStore store(file);
  EXPECT_EQ(store.KeyCount(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(KeptAside(dir).size(), 1u);
}

TEST_F(PreferenceStoreTest, CrashBetweenWriteAndRenameLeavesTheOldFile) {
  {
    PreferenceStore store(file);
    store.SetInt("CLEARED", 1);
    ASSERT_TRUE(store.Save());
  }
  const std::string before = ReadBytes(file);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The process dies with the new file complete but not yet in place.
    detail::preferenceStoreBeforeRename = [] { _exit(0); };
    PreferenceStore store(file);
    store.SetInt("CLEARED", 2);
    store.SetString("other", "new");
    (void)store.Save();
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the child did not reach the rename";

  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_TRUE(fs::exists(dir / "prefs.json.tmp"));
  LogCapture log;
  PreferenceStore store(file);
  EXPECT_EQ(store.GetInt("CLEARED"), 1);
  EXPECT_FALSE(store.HasKey("other"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
}

TEST_F(PreferenceStoreTest, FailedSaveKeepsTheOldFileAndRetriesLater) {
  PreferenceStore store(file);
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());
  const std::string before = ReadBytes(file);

  // Something in the way of the temporary file makes the write fail.
  fs::create_directories(dir / "prefs.json.tmp" / "blocker");
  store.SetInt("a", 2);
  LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_TRUE(store.IsDirty());

  fs::remove_all(dir / "prefs.json.tmp");
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(file).GetInt("a"), 2);
}

}  // namespace
}  // namespace tw

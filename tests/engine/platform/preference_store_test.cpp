/*
 * Exercises PreferenceStore and AtomicFile on real files in a temporary folder made for each test.
 * A store reads its file when constructed and puts its changes on disk in Save, so most tests save
 * through one store and judge the result through a second one opened on the same path. A
 * LogCapture that watches a load is created before the store, because loading already logs. Other
 * tests first plant damaged files, links, stale temporaries or a failing disk, then check the
 * values, the messages and the names left in the folder.
 */
#include "engine/platform/preference_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "support/full_disk.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, the same as an empty file, so tests that
// care about the difference also ask fs::exists.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is closed on return, so the bytes are in the file before a store opens it.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<fs::path> KeptAside(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    // Searching backwards from position 0 can match only at the start of the name, which makes
    // this a prefix test.
    if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) out.push_back(e.path());
  }
  return out;
}

// The prefix ends before any dash, so it matches the bare prefs.json.tmp as well as names such as
// prefs.json.tmp-1-1, and folders as well as files.
std::vector<fs::path> Temporaries(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().rfind("prefs.json.tmp", 0) == 0) out.push_back(e.path());
  }
  return out;
}

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "tw-prefstore-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters in place, so templ needs a writable
    // buffer and holds the real folder name only after this call. A fatal failure here keeps the
    // test body from running.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir = templ;
    file = dir / PreferenceStore::FILE_NAME;
  }
  void TearDown() override {
    // The hook is a global: left set, it would also run in the saves of later tests in this
    // process.
    detail::preferenceStoreBeforeRename = nullptr;
    // With an error code remove_all reports a failure instead of throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  fs::path file;
};

TEST_F(PreferenceStoreTest, ValuesRoundTripExactlyThroughTheFile) {
  // These are the values a decimal text form loses most easily: fractions without an exact decimal
  // form, the largest and the smallest magnitudes, negative zero, and the infinities, for which
  // JSON has no number.
  const std::vector<float> floats = {0.1f,
                                     -2.25f,
                                     1.0f / 3.0f,
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::denorm_min(),
                                     -0.0f,
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  // The explicit length 3 keeps the zero byte in the fourth string; built from the plain literal,
  // it would end after the a.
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
    // NaN stays out of the list because it never equals itself, so the equality check in the loop
    // below could not pass for it.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    for (size_t i = 0; i < strings.size(); ++i)
      store.SetString("s" + std::to_string(i), strings[i]);
    // The byte c3 opens a two-byte UTF-8 sequence, but 28 cannot continue one. Keys must therefore
    // survive as raw bytes just as values do.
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
    // Negative and positive zero compare equal, so only the sign bit shows that -0.0f came back as
    // written.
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
  // An absent key reads as zero or empty text unless the caller passes a default, as the 7 below
  // shows.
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
  // Deleting a key that was never set is allowed and must not make the following save fail.
  store.DeleteKey("never there");
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(PreferenceStore(file).HasKey("a"));
}

TEST_F(PreferenceStoreTest, MissingFileIsAnEmptyStoreWithoutComplaint) {
  // The capture has to exist before the store, since a complaint about the missing file would come
  // from the constructor.
  LogCapture log;
  PreferenceStore store(file);
  EXPECT_EQ(store.KeyCount(), 0);
  EXPECT_TRUE(log.Entries().empty());
  // Nothing changed: nothing to write.
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(fs::exists(file));
}

struct BrokenFile {
  // The name becomes part of the test's name, where googletest accepts only letters, digits and
  // underscores.
  const char* name;
  std::string bytes;
};

class PreferenceStoreBrokenFileTest : public PreferenceStoreTest,
                                      public ::testing::WithParamInterface<BrokenFile> {};

// Each broken file must pass through the same steps: it leaves its path, reappears byte for byte
// under a corrupt- name, and causes one error that names both the file and the copy. Nothing of it
// may show up as a key.
TEST_P(PreferenceStoreBrokenFileTest, IsKeptAsideReportedAndTheStoreStartsEmpty) {
  WriteBytes(file, GetParam().bytes);
  LogCapture log;
  PreferenceStore store(file);
  EXPECT_EQ(store.KeyCount(), 0);
  EXPECT_FALSE(fs::exists(file));
  auto aside = KeptAside(dir);
  // Fatal, because aside[0] is read right after it.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), GetParam().bytes);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  const std::string& message = log.Entries().back().message;
  EXPECT_NE(message.find(file.string()), std::string::npos) << message;
  EXPECT_NE(message.find(aside[0].filename().string()), std::string::npos) << message;

  // The next save writes a good file again, and the kept copy stays.
  store.SetInt("IS_BGM", 0);
  ASSERT_TRUE(store.Save());
  // A second capture counts only what the reload logs, apart from the error already recorded
  // above.
  LogCapture again;
  EXPECT_EQ(PreferenceStore(file).GetInt("IS_BGM", 1), 0);
  EXPECT_EQ(again.Count(LogLevel::Error), 0);
  EXPECT_EQ(KeptAside(dir).size(), 1u);
}

// Garbage gives its length, 11 (three bytes plus the eight of the space and the word), because it
// begins with a zero byte and would otherwise be an empty string. OtherJson, Array and
// ValuesNotAList are valid JSON with the wrong shape, so parsing alone does not make a file
// acceptable. NewerVersion differs from a good empty file only in its version, 2 instead of 1, and
// is set aside whole.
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

// What a newer version may write, or a damaged entry, never costs the rest: every entry is
// kept, the ones this version cannot read exactly as they are.
TEST_F(PreferenceStoreTest, EntriesThisVersionCannotReadAreKeptAndWrittenBack) {
  // Each entry fails in its own way: an unknown type, an int of 4294967296 (2 to the power 32, too
  // large for 32 bits), a float with trailing text, no value, no key, no object at all, and nested
  // content.
  const std::vector<std::string> foreign = {R"({"key":"FUTURE","bool":true})",
                                            R"({"key":"tooBig","int":4294967296})",
                                            R"({"key":"badFloat","float":"1.5x"})",
                                            R"({"key":"noValue"})",
                                            R"({"int":3})",
                                            R"("not an entry")",
                                            R"({"key":"nested","list":[1,{"a":[]}]})"};
  std::string text = R"({"format":"tumbleweld-preferences","version":1,"values":[
      {"key":"CLEARED_STAGE_ID","string":"1010,1020"},{"key":"good","int":4})";
  // The comma can lead each entry because two good entries already stand in the list.
  for (const std::string& entry : foreign) text += "," + entry;
  text += "]}";
  WriteBytes(file, text);
  LogCapture log;
  {
    PreferenceStore store(file);
    EXPECT_EQ(store.GetString("CLEARED_STAGE_ID"), "1010,1020");
    EXPECT_EQ(store.GetInt("good"), 4);
    // An entry whose value cannot be read still counts as a present key.
    EXPECT_TRUE(store.HasKey("FUTURE"));
    EXPECT_TRUE(KeptAside(dir).empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The change makes the store dirty; without one, Save would have nothing to write and the
    // rewrite of the foreign entries would go untested.
    store.SetInt("good", 5);
    ASSERT_TRUE(store.Save());
  }
  // Written back unchanged beside the values of this version.
  const nlohmann::json saved = nlohmann::json::parse(ReadBytes(file));
  // Parsed values are compared, not text, so the order of members and the spacing in the saved
  // file do not matter, while any lost or altered member does.
  for (const std::string& entry : foreign) {
    const nlohmann::json expected = nlohmann::json::parse(entry);
    EXPECT_NE(std::find(saved["values"].begin(), saved["values"].end(), expected),
              saved["values"].end())
        << entry;
  }
  PreferenceStore again(file);
  EXPECT_EQ(again.GetInt("good"), 5);
  EXPECT_EQ(again.GetString("CLEARED_STAGE_ID"), "1010,1020");
  // Progress that only needs reading is there at the next start without any save.
  EXPECT_EQ(PreferenceStore(file).GetString("CLEARED_STAGE_ID"), "1010,1020");
}

// A value read as another type than it holds reads as the default, as the stores expect;
// the file's reader says so once and keeps the entry aside, since the next write replaces it.
TEST_F(PreferenceStoreTest, AWrongTypedEntryIsReportedOnceAndKeptAside) {
  WriteBytes(file, R"({"format":"tumbleweld-preferences","version":1,"values":[
      {"key":"CLEARED_STAGE_ID","int":1010},{"key":"FUTURE","bool":true}]})");
  LogCapture log;
  PreferenceStore store(file);
  EXPECT_EQ(store.GetString("CLEARED_STAGE_ID", "none"), "none");
  EXPECT_EQ(store.GetString("CLEARED_STAGE_ID", "none"), "none");
  EXPECT_EQ(store.GetInt("FUTURE", 7), 7);
  ASSERT_EQ(log.Count(LogLevel::Warning), 3);  // FUTURE at load, then each wrong read once
  // Entry 0 is the warning about FUTURE from the load, so entry 1 belongs to the first read of
  // CLEARED_STAGE_ID. The second read of that key adds nothing.
  EXPECT_NE(log.Entries()[1].message.find("holds an int where a text is read"), std::string::npos)
      << log.Entries()[1].message;

  std::vector<fs::path> copies;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().rfind("prefs.json.wrong-type-", 0) == 0) {
      copies.push_back(e.path());
    }
  }
  // One copy for each key read as the wrong type, CLEARED_STAGE_ID and FUTURE; the repeated read
  // makes no further copy.
  ASSERT_EQ(copies.size(), 2u);
  bool keptInt = false;
  // A directory is listed in no fixed order, so either copy may come first. Each name is looked up
  // in both messages joined together.
  const std::string messages = log.Entries()[1].message + log.Entries()[2].message;
  for (const fs::path& copy : copies) {
    EXPECT_NE(messages.find(copy.filename().string()), std::string::npos) << messages;
    // A copy is a complete preference file and opens as a store of its own. It is enough that one
    // of the two still gives the number 1010.
    keptInt = keptInt || PreferenceStore(copy).GetInt("CLEARED_STAGE_ID", 0) == 1010;
  }
  EXPECT_TRUE(keptInt);
  // The next clear replaces the entry; the copy still holds what it was.
  store.SetString("CLEARED_STAGE_ID", "1020");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(file).GetString("CLEARED_STAGE_ID"), "1020");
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
  // A link is handled like a broken file: one error, one entry set aside, and the path can be
  // saved to again.
  EXPECT_EQ(KeptAside(dir).size(), 1u);
  store.SetInt("mine", 2);
  ASSERT_TRUE(store.Save());
  // The target of the link was not written through either.
  EXPECT_EQ(PreferenceStore(outside / "prefs.json").GetInt("mine", -1), -1);
  EXPECT_EQ(PreferenceStore(file).GetInt("mine"), 2);
}

TEST_F(PreferenceStoreTest, OversizedFileIsNotRead) {
  { std::ofstream out(file); }
  // Growing the empty file to one byte past the limit tests the boundary without writing that much
  // content by hand.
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
  // Kept as bytes, so the check after the crash also notices a rewrite that happens to hold the
  // same values.
  const std::string before = ReadBytes(file);

  // The child has its own copy of memory, so the hook it sets does not exist in the parent. Both
  // share the files on disk, which is what the parent inspects afterwards.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The process dies with the new file complete but not yet in place.
    detail::preferenceStoreBeforeRename = [] { _exit(0); };
    PreferenceStore store(file);
    store.SetInt("CLEARED", 2);
    store.SetString("other", "new");
    (void)store.Save();
    // Reached only if Save returns without running the hook, which ends the process with 0. The
    // status 1 then fails the parent's check. _exit also keeps the child from going on into the
    // test runner.
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit status has a meaning only if the child ended by exiting and not by a signal, so this
  // comes first.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the child did not reach the rename";

  EXPECT_EQ(ReadBytes(file), before);
  // The finished but never renamed file is still there. Opening the next store below removes it,
  // which the last check of this test confirms, so the count has to be taken before that.
  EXPECT_EQ(Temporaries(dir).size(), 1u);
  LogCapture log;
  PreferenceStore store(file);
  EXPECT_EQ(store.GetInt("CLEARED"), 1);
  EXPECT_FALSE(store.HasKey("other"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(Temporaries(dir).empty());
}

TEST_F(PreferenceStoreTest, FailedSaveKeepsTheOldFileAndRetriesLater) {
  PreferenceStore store(file);
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());
  const std::string before = ReadBytes(file);

  store.SetInt("a", 2);
  LogCapture log;
  {
    // Saves fail while this object lives; the inner scope ends it before the retry further down.
    test::FullDisk full;
    EXPECT_FALSE(store.Save());
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(ReadBytes(file), before);
  // A failed save must leave the store dirty. The retry sets no value again, so with a clean store
  // it would report success without writing, and the file would still hold 1 instead of 2.
  EXPECT_TRUE(store.IsDirty());
  EXPECT_TRUE(Temporaries(dir).empty());

  EXPECT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(file).GetInt("a"), 2);
}

// The resume record's way: one AtomicFile replaced again and again; its folder, gone
// meanwhile, is made again; a failure names the file and leaves no temporary behind.
TEST_F(PreferenceStoreTest, AnAtomicFileIsReplacedAgainAndAgainAndMakesItsFolder) {
  const fs::path nested = dir / "a" / "b" / "record.json";
  AtomicFile atomic(nested);
  // The lengths go up and then down to nothing, so leftovers of a longer earlier text would show.
  for (const char* text : {"one", "two, longer", ""}) {
    std::string error;
    ASSERT_TRUE(atomic.Replace(text, &error)) << error;
    EXPECT_EQ(ReadBytes(nested), text);
  }
  fs::remove_all(dir / "a");
  ASSERT_TRUE(atomic.Replace("again"));
  EXPECT_EQ(ReadBytes(nested), "again");
  // The single entry is the record itself; a second one would be a temporary.
  EXPECT_EQ(std::distance(fs::directory_iterator(nested.parent_path()), fs::directory_iterator()),
            1)
      << "a temporary file was left behind";

  fs::remove(nested);
  // A folder with something in it at the record's own path cannot be replaced by a file, so the
  // final rename has to fail.
  fs::create_directories(nested / "in the way");
  std::string error;
  EXPECT_FALSE(atomic.Replace("blocked", &error));
  EXPECT_NE(error.find("cannot replace " + nested.string()), std::string::npos) << error;
  EXPECT_FALSE(atomic.Replace("blocked")) << "without a message asked for";
  // The one entry is now the blocking folder; the listing does not descend into it.
  EXPECT_EQ(std::distance(fs::directory_iterator(nested.parent_path()), fs::directory_iterator()),
            1);
}

// Whatever an earlier run left under a temporary's name, file or folder, a save goes through.
TEST_F(PreferenceStoreTest, StaleTemporariesNeverBlockASave) {
  // The obstacles carry this process's own number with the counters 0 and 1, one a folder and one
  // a file, so they sit on names its saves may want to use themselves.
  fs::create_directories(dir / "prefs.json.tmp" / "blocker");
  fs::create_directories(dir / ("prefs.json.tmp-" + std::to_string(getpid()) + "-0"));
  WriteBytes(dir / ("prefs.json.tmp-" + std::to_string(getpid()) + "-1"), "half a file");
  WriteBytes(dir / "prefs.json.tmp-1-1", "left by a process that died");
  PreferenceStore store(file);
  for (int round = 0; round < 3; ++round) {
    store.SetInt("a", round);
    LogCapture log;
    ASSERT_TRUE(store.Save()) << "round " << round;
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The default -1 tells a missing key apart from the 0 that the first round saves.
    EXPECT_EQ(PreferenceStore(file).GetInt("a", -1), round);
  }
  // Stale files are cleared away; folders are left as they are.
  for (const fs::path& t : Temporaries(dir)) EXPECT_TRUE(fs::is_directory(t)) << t;
}

// A start removes what killed saves of the file left, and only that: the temporaries named
// as its own, of processes no longer running (or of this one's number, before it writes).
TEST_F(PreferenceStoreTest, LeftTemporariesOfProcessesGoneAreRemovedAndNothingElse) {
  // A process that has ended: its number is free.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  // An ended child keeps its number until it is waited for; only after this does the number belong
  // to no process.
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string gone = std::to_string(child);
  const std::string self = std::to_string(getpid());
  const fs::path record = dir / "record.json";
  struct Case {
    std::string name;
    bool folder;
    bool removed;
  };
  // A name qualifies only if it is record.json.tmp, a dash, a process number, a dash and digits up
  // to the end. A missing counter, the tail 4x, a doubled dash or another file's name each keep
  // the file, and a folder stays even under a fitting name.
  const Case cases[] = {
      {.name = "record.json.tmp-" + gone + "-0", .folder = false, .removed = true},
      {.name = "record.json.tmp-" + gone + "-12", .folder = false, .removed = true},
      {.name = "record.json.tmp-" + self + "-3", .folder = false, .removed = true},
      // The first process always runs: a save of its is in progress.
      {.name = "record.json.tmp-1-3", .folder = false, .removed = false},
      {.name = "record.json.tmp-" + gone, .folder = false, .removed = false},
      {.name = "record.json.tmp-" + gone + "-", .folder = false, .removed = false},
      {.name = "record.json.tmp-" + gone + "-4x", .folder = false, .removed = false},
      {.name = "record.json.tmp--" + gone + "-4", .folder = false, .removed = false},
      {.name = "record.json.tmp", .folder = false, .removed = false},
      {.name = "record.json", .folder = false, .removed = false},
      {.name = "other.json.tmp-" + gone + "-0", .folder = false, .removed = false},
      {.name = "record.json.tmp-" + gone + "-1", .folder = true, .removed = false},
  };
  for (const Case& c : cases) {
    if (c.folder) {
      fs::create_directories(dir / c.name);
    } else {
      WriteBytes(dir / c.name, "left");
    }
  }
  // Everything is laid down before this single call, so the names to be kept lie right beside
  // those to be removed.
  AtomicFile::RemoveLeftTemporaries(record);
  for (const Case& c : cases) {
    EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
  }
}

// Two stores on one file stand for two processes: a save merges what the other one saved.
TEST_F(PreferenceStoreTest, ASaveMergesWhatAnotherProcessSavedMeanwhile) {
  // The rule the cleared-stage record uses, in short: the file's elements after this one's.
  PreferenceStore::SetMergeRule(
      "LIST", [](const std::string& mine, const std::string& disk) { return mine + "+" + disk; });
  struct Case {
    const char* name;
    std::function<void(PreferenceStore&)> first;   // saves first
    std::function<void(PreferenceStore&)> second;  // saves next, without reading again
    std::map<std::string, std::string> expected;   // the file afterwards; "" = absent
  };
  // In the rule the saving store's value comes first: the second store holds 2 and the file holds
  // 1 from the first, which gives 2+1. Where no rule applies, a key the saving store changed takes
  // its value, and a key it only read takes whatever the file says, even if that is its absence.
  const Case cases[] = {
      {.name = "different keys",
       .first = [](PreferenceStore& p) { p.SetString("a", "1"); },
       .second = [](PreferenceStore& p) { p.SetString("b", "2"); },
       .expected = {{"a", "1"}, {"b", "2"}, {"keep", "k"}}},
      {.name = "one key: the later save wins",
       .first = [](PreferenceStore& p) { p.SetString("keep", "first"); },
       .second = [](PreferenceStore& p) { p.SetString("keep", "second"); },
       .expected = {{"keep", "second"}}},
      {.name = "a key the later one only read follows the file",
       .first = [](PreferenceStore& p) { p.SetString("keep", "first"); },
       .second = [](PreferenceStore& p) { p.SetString("b", "2"); },
       .expected = {{"keep", "first"}, {"b", "2"}}},
      {.name = "a delete by the first stays when the second only read the key",
       .first = [](PreferenceStore& p) { p.DeleteKey("keep"); },
       .second = [](PreferenceStore& p) { p.SetString("b", "2"); },
       .expected = {{"keep", ""}, {"b", "2"}}},
      {.name = "a merge rule joins both sides' values",
       .first = [](PreferenceStore& p) { p.SetString("LIST", "1"); },
       .second = [](PreferenceStore& p) { p.SetString("LIST", "2"); },
       .expected = {{"LIST", "2+1"}}},
      {.name = "a delete wins over the rule",
       .first = [](PreferenceStore& p) { p.SetString("LIST", "1"); },
       .second = [](PreferenceStore& p) { p.DeleteKey("LIST"); },
       .expected = {{"LIST", ""}, {"keep", "k"}}},
      {.name = "a delete and a new value win over the rule",
       .first = [](PreferenceStore& p) { p.SetString("LIST", "1"); },
       .second =
           [](PreferenceStore& p) {
             // The delete drops the file's 1 from the merge even though a value is set afterwards,
             // so the result is 2 and not 2+1.
             p.DeleteKey("LIST");
             p.SetString("LIST", "2");
           },
       .expected = {{"LIST", "2"}}},
      {.name = "delete all wins over everything",
       .first = [](PreferenceStore& p) { p.SetString("a", "1"); },
       .second = [](PreferenceStore& p) { p.DeleteAll(); },
       .expected = {{"a", ""}, {"keep", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a file holding only keep, so nothing from the case before can be
    // merged in.
    fs::remove(file);
    {
      PreferenceStore setup(file);
      setup.SetString("keep", "k");
      ASSERT_TRUE(setup.Save());
    }
    // Both stores load before either saves. The second therefore knows only keep with the value k
    // and can learn of the first one's save only while saving itself; opened later, it would have
    // nothing to merge.
    PreferenceStore first(file);
    PreferenceStore second(file);
    c.first(first);
    ASSERT_TRUE(first.Save());
    c.second(second);
    ASSERT_TRUE(second.Save());
    PreferenceStore after(file);
    // Only the listed keys are checked. Empty text stands for an absent key, so a case cannot
    // expect a key that is present but empty.
    for (const auto& [key, value] : c.expected) {
      EXPECT_EQ(after.HasKey(key), !value.empty()) << key;
      if (!value.empty()) {
        EXPECT_EQ(after.GetString(key), value) << key;
      }
    }
  }
}

}  // namespace
}  // namespace tw

#include "game/stage_data/cleared_stage_id_list.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/services_fixture.h"
#include "engine/core/log.h"
#include "support/child_process.h"

namespace tw {
namespace {

using test::Child;
using test::ReadSome;
using test::RunToEnd;
using test::Spawn;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ClearedStageIdListTest : public test::ServicesTest {
 protected:
  void ForgetProcessState() override {
    ServicesTest::ForgetProcessState();
    ClearedStageIdList::DropCache();
  }
};

TEST_F(ClearedStageIdListTest, NothingStoredMeansNothingCleared) {
  EXPECT_THAT(ClearedStageIdList::Get(), IsEmpty());
  EXPECT_EQ(ClearedStageIdList::Count(1), 0);
  EXPECT_FALSE(ClearedStageIdList::Contains(IdSet::First()));
  EXPECT_FALSE(StoredHasKey("CLEARED_STAGE_ID"));
}

TEST_F(ClearedStageIdListTest, AddsAreStoredInOrderAndCountedPerGroup) {
  ClearedStageIdList::Add({1, 1, 0});
  ClearedStageIdList::Add({1, 2, 0});
  ClearedStageIdList::Add({2, 1, 1});
  ClearedStageIdList::Add({2, 3, 1});
  EXPECT_EQ(StoredText("CLEARED_STAGE_ID"), "1010,1020,2011,2031");
  EXPECT_EQ(ClearedStageIdList::Count(1), 2);
  EXPECT_EQ(ClearedStageIdList::Count(2), 2);
  EXPECT_EQ(ClearedStageIdList::Count(3), 0);
  EXPECT_TRUE(ClearedStageIdList::Contains({2, 3, 1}));
  EXPECT_FALSE(ClearedStageIdList::Contains({2, 3, 0}));

  ForgetProcessState();  // the process died right after its last add
  EXPECT_THAT(ClearedStageIdList::Get(),
              ElementsAre(IdSet{1, 1, 0}, IdSet{1, 2, 0}, IdSet{2, 1, 1}, IdSet{2, 3, 1}));
  EXPECT_EQ(ClearedStageIdList::Count(1), 2);
}

TEST_F(ClearedStageIdListTest, TheSameStageTwiceIsKeptTwice) {
  ClearedStageIdList::Add({1, 1, 0});
  ClearedStageIdList::Add({1, 1, 0});
  EXPECT_EQ(ClearedStageIdList::Count(1), 2);
  EXPECT_TRUE(ClearedStageIdList::Contains({1, 1, 0}));
  EXPECT_EQ(StoredText("CLEARED_STAGE_ID"), "1010,1010");
}

TEST_F(ClearedStageIdListTest, GetIsTheLiveList) {
  const std::vector<IdSet>& list = ClearedStageIdList::Get();
  ClearedStageIdList::Add({1, 3, 0});
  EXPECT_EQ(&list, &ClearedStageIdList::Get());
  EXPECT_THAT(list, ElementsAre(IdSet{1, 3, 0}));
}

TEST_F(ClearedStageIdListTest, AddAfterARestartKeepsTheEarlierStages) {
  ClearedStageIdList::Add({1, 1, 0});
  Restart();
  // Add reads the stored list before appending to it.
  ClearedStageIdList::Add({1, 2, 0});
  EXPECT_EQ(StoredText("CLEARED_STAGE_ID"), "1010,1020");
}

TEST_F(ClearedStageIdListTest, UnreadableStoredElementsAreDropped) {
  PreferenceStore::I().SetString("CLEARED_STAGE_ID", "1010,abc,,2031");
  EXPECT_THAT(ClearedStageIdList::Get(), ElementsAre(IdSet{1, 1, 0}, IdSet{2, 3, 1}));
}

TEST_F(ClearedStageIdListTest, ClearForgetsEverything) {
  ClearedStageIdList::Add({1, 1, 0});
  ClearedStageIdList::Clear();
  EXPECT_THAT(ClearedStageIdList::Get(), IsEmpty());
  EXPECT_FALSE(PreferenceStore::I().HasKey("CLEARED_STAGE_ID"));
  Restart();
  EXPECT_THAT(ClearedStageIdList::Get(), IsEmpty());
  ClearedStageIdList::Add({1, 2, 0});
  EXPECT_EQ(StoredText("CLEARED_STAGE_ID"), "1020");
}

// ---- with real processes ----

// The packed ids a child reported; its "w" lines (a temporary file is complete) are counted
// in `windows`.
std::vector<int> Lines(const std::string& text, int* windows = nullptr) {
  std::vector<int> out;
  size_t start = 0;
  for (size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1) {
    const std::string line = text.substr(start, at - start);
    if (line == "w") {
      if (windows) ++*windows;
    } else {
      out.push_back(std::stoi(line));
    }
  }
  return out;
}

// A longer run by environment (scripts/kill-test.sh): TW_KILLS kills, no time limit.
int KillsWanted() {
  const char* n = std::getenv("TW_KILLS");
  return n ? std::atoi(n) : 0;
}

TEST_F(ClearedStageIdListTest, RecordSurvivesARealRestart) {
  const std::string child = TW_PREFS_CRASH_CHILD;
  int code = -1;
  RunToEnd({child, dataDir.string(), "add", "1", "1", "0", "1", "2", "0"}, code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(RunToEnd({child, dataDir.string(), "print"}, code), "1010,1020\n");
  RunToEnd({child, dataDir.string(), "add", "2", "1", "1"}, code);
  EXPECT_EQ(RunToEnd({child, dataDir.string(), "print"}, code), "1010,1020,2011\n");
  // This process reads the same folder the same way.
  EXPECT_EQ(ClearedStageIdList::Count(1), 2);
  EXPECT_TRUE(ClearedStageIdList::Contains({2, 1, 1}));
}

TEST_F(ClearedStageIdListTest, KilledWhileAddingNeverLosesAReturnedAdd) {
  const std::string child = TW_PREFS_CRASH_CHILD;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::vector<int> reported;  // every add that returned, over all runs

  const int wanted = KillsWanted();
  const int maxKills = wanted > 0 ? wanted : 150;
  const auto deadline = std::chrono::steady_clock::now() +
                        (wanted > 0 ? std::chrono::hours(24) : std::chrono::seconds(12));
  int kills = 0;
  int killsInWindow = 0;
  for (; kills < maxKills && std::chrono::steady_clock::now() < deadline; ++kills) {
    Child c = Spawn({child, dataDir.string(), "add-forever"});
    ASSERT_GT(c.pid, 0);
    // Let it report a few adds (none, some runs), then kill it: every other time the moment
    // its next temporary file is complete, else a little later at random.
    const size_t waitFor = reported.size() + std::uniform_int_distribution<size_t>(0, 6)(random);
    const bool inWindow = kills % 2 == 1;
    std::string out;
    int windows = 0;
    while (reported.size() + Lines(out).size() < waitFor && ReadSome(c.out, out, 5000)) {
    }
    if (inWindow) {
      Lines(out, &windows);
      const int seen = windows;
      while (windows == seen && ReadSome(c.out, out, 5000)) {
        windows = 0;
        Lines(out, &windows);
      }
    } else {
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
    }
    kill(c.pid, SIGKILL);
    int status = 0;
    waitpid(c.pid, &status, 0);
    while (ReadSome(c.out, out, 1000)) {
    }
    close(c.out);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
    killsInWindow += inWindow;
    for (int packed : Lines(out)) reported.push_back(packed);

    // The file a new start finds: readable as a whole, every element readable.
    LogCapture log;
    PreferenceStore store(dataDir / PreferenceStore::FILE_NAME);
    ASSERT_EQ(log.Count(LogLevel::Error), 0) << "after kill " << kills;
    const std::string text = store.GetString("CLEARED_STAGE_ID");
    const std::vector<int32_t> stored = PrefsListManager::ConvertToIntList(text);
    ASSERT_EQ(PrefsListManager::ConvertToStringList(text).size(), stored.size()) << text;
    // Every returned add is there, in order; at most the one in flight comes on top.
    ASSERT_GE(stored.size(), reported.size()) << "after kill " << kills;
    ASSERT_LE(stored.size(), reported.size() + 1) << "after kill " << kills;
    ASSERT_TRUE(std::equal(reported.begin(), reported.end(), stored.begin()));
    // The add in flight that made it counts as done for the next run.
    reported.assign(stored.begin(), stored.end());
  }
  std::printf("kills: %d (%d at a complete temporary file), adds kept: %zu, lost: 0\n", kills,
              killsInWindow, reported.size());
  EXPECT_GE(kills, 20);
  EXPECT_GT(reported.size(), 20u);
}

// Two copies of the game on one data folder, clearing stages at the same moment: neither
// loses a clear, and each one's clears keep their order.
TEST_F(ClearedStageIdListTest, TwoProcessesClearingAtOnceKeepEveryClear) {
  const std::string child = TW_PREFS_CRASH_CHILD;
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string dir = (dataDir / ("round-" + std::to_string(round))).string();
    std::filesystem::create_directories(dir);
    Child a = Spawn({child, dir, "add", "1", "1", "0", "1", "2", "0", "1", "3", "0"});
    Child b = Spawn({child, dir, "add", "2", "1", "0", "2", "2", "0", "2", "3", "0"});
    for (Child* c : {&a, &b}) {
      std::string ignored;
      while (ReadSome(c->out, ignored, 10000)) {
      }
      close(c->out);
      int status = 0;
      waitpid(c->pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int code = -1;
    const std::string printed = RunToEnd({child, dir, "print"}, code);
    std::vector<int> stored = PrefsListManager::ConvertToIntList(printed);
    std::vector<int> ofGroup1, ofGroup2;
    for (int packed : stored) (packed < 2000 ? ofGroup1 : ofGroup2).push_back(packed);
    EXPECT_THAT(ofGroup1, ElementsAre(1010, 1020, 1030)) << printed;
    EXPECT_THAT(ofGroup2, ElementsAre(2010, 2020, 2030)) << printed;
  }
}

}  // namespace
}  // namespace tw

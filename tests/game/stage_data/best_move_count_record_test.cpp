/*
 * Checks how the lowest move count of each stage is kept, stored and reported. A count goes in
 * through Record and is read back through Get, while the tests look at the preference text itself,
 * a comma-separated list of packed id, colon and count. Static state inside the record outlives a
 * test step, so a restart is played by ForgetProcessState, after which Get has to work from the
 * stored text. The last test covers the comparison of a clear with the length of a stage's stored
 * solution.
 */
#include "game/stage_data/best_move_count_record.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "common/services_fixture.h"
#include "engine/core/log.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "game/stage_data/stage_data.h"

namespace tw {
namespace {

constexpr IdSet S1{1, 1, 0};
constexpr IdSet S2{1, 2, 0};
constexpr IdSet S3{1, 3, 0};
constexpr IdSet S23A{2, 3, 1};
constexpr const char* KEY = "BEST_MOVE_COUNT";

class BestMoveCountRecordTest : public test::ServicesTest {
 protected:
  // The record's cache is static and separate from the services the base class resets. Without
  // DropCache, Get after a pretended restart could answer from memory and prove nothing about the
  // file.
  void ForgetProcessState() override {
    ServicesTest::ForgetProcessState();
    BestMoveCountRecord::DropCache();
  }
  // The warnings that name the best-count key.
  static int WarningsAboutTheKey(const LogCapture& log) {
    int n = 0;
    for (const LogEntry& e : log.Entries()) {
      // Filtering by key keeps warnings about other matters out of the count, so the tests can
      // demand an exact number.
      if (e.level == LogLevel::Warning && e.message.find(KEY) != std::string::npos) ++n;
    }
    return n;
  }
};

TEST_F(BestMoveCountRecordTest, ABestIsKeptOnlyWhenItIsTheFirstOrLowerAndSurvivesARestart) {
  EXPECT_EQ(BestMoveCountRecord::Get(S1), std::nullopt);
  struct Step {
    IdSet id;
    int moves;
    bool kept;
    const char* stored;
  };
  // The order matters, as each step starts from the text the one before left. Stage 1-1 goes 9, 9
  // again, 12, then 7: only the first 9 and the 7 change the text. Ids are packed as group * 1000
  // + stage * 10 + sub-stage, so {2, 3, 1} is stored as 2031.
  const Step steps[] = {
      {.id = S1, .moves = 9, .kept = true, .stored = "1010:9"},
      {.id = S1, .moves = 9, .kept = false, .stored = "1010:9"},
      {.id = S1, .moves = 12, .kept = false, .stored = "1010:9"},
      {.id = S1, .moves = 7, .kept = true, .stored = "1010:7"},
      {.id = S23A, .moves = 4, .kept = true, .stored = "1010:7,2031:4"},
      // No clear takes no move.
      {.id = S2, .moves = 0, .kept = false, .stored = "1010:7,2031:4"},
  };
  std::vector<int> heard;
  Subscription s = BestMoveCountRecord::RecordedObservable().Subscribe(
      [&](const BestMoveCountRecord::Recorded& r) { heard.push_back(r.moves); });
  for (const Step& step : steps) {
    SCOPED_TRACE(step.id.ToString() + " in " + std::to_string(step.moves));
    EXPECT_EQ(BestMoveCountRecord::Record(step.id, step.moves), step.kept);
    // Saved at once: a process killed now keeps it.
    EXPECT_EQ(StoredText(KEY), step.stored);
  }
  // Only the kept counts are announced; the repeated 9, the 12 and the 0 notify nobody.
  EXPECT_THAT(heard, ::testing::ElementsAre(9, 7, 4));
  ForgetProcessState();
  EXPECT_EQ(BestMoveCountRecord::Get(S1), 7);
  EXPECT_EQ(BestMoveCountRecord::Get(S23A), 4);
  EXPECT_EQ(BestMoveCountRecord::Get(S2), std::nullopt);
  // The cleared-stage record is not touched.
  EXPECT_FALSE(StoredHasKey(std::string(ClearedStageIdList::PREF_KEY_CLEARED_STAGE_ID)));
}

TEST_F(BestMoveCountRecordTest, UnreadableEntriesAreReportedOnceAndKeptWhileTheRestIsUsed) {
  // Stage 1010 appears twice, with 5 and 8, and 1030 once unreadable and once as 6, so a bad entry
  // must not hide a good one for the same stage. The empty piece between two commas is neither
  // used nor reported.
  PreferenceStore::I().SetString(KEY, "1010:5,abc,,1020:-3,:4,1030:x,1030:6,1010:8");
  // An unrelated setting in the same store, looked at again after the record has been saved.
  PreferenceStore::I().SetInt("IS_BGM", 0);
  PreferenceStore::I().Save();
  ForgetProcessState();
  LogCapture log;
  EXPECT_EQ(BestMoveCountRecord::Get(S1), 5);  // of two entries, the lower
  EXPECT_EQ(BestMoveCountRecord::Get(S3), 6);
  EXPECT_EQ(BestMoveCountRecord::Get(S2), std::nullopt);
  EXPECT_EQ(BestMoveCountRecord::Get(S23A), std::nullopt);
  // Four calls of Get give one warning, because the text is parsed and reported on the first read
  // only.
  ASSERT_EQ(WarningsAboutTheKey(log), 1);
  const std::string& message = log.Entries().back().message;
  for (const char* bad : {"\"abc\"", "\"1020:-3\"", "\":4\"", "\"1030:x\""}) {
    EXPECT_NE(message.find(bad), std::string::npos) << bad << " in " << message;
  }
  // A new best is saved with the readable ones, and the rest is written back as it was.
  EXPECT_TRUE(BestMoveCountRecord::Record(S2, 8));
  // The readable entries come first, in id order and with 1010 folded to its lower count, then the
  // unreadable ones in their old order. The new 1020:8 stands beside the unreadable 1020:-3 and
  // does not replace it.
  EXPECT_EQ(StoredText(KEY), "1010:5,1020:8,1030:6,abc,1020:-3,:4,1030:x");
  // A fresh store reads the file from disk. The default of 1 differs from the saved 0, so a lost
  // setting would show.
  EXPECT_EQ(PreferenceStore(dataDir / PreferenceStore::FILE_NAME).GetInt("IS_BGM", 1), 0);
  EXPECT_EQ(WarningsAboutTheKey(log), 1);
}

TEST_F(BestMoveCountRecordTest, TheMessageNamesTheFirstFiveUnreadableEntriesAndCountsTheRest) {
  // Seven unreadable entries: five are quoted and "f" and "g" become "2 more".
  PreferenceStore::I().SetString(KEY, "a,b,c,d,e,f,g,1010:2");
  LogCapture log;
  EXPECT_EQ(BestMoveCountRecord::Get(S1), 2);
  ASSERT_EQ(WarningsAboutTheKey(log), 1);
  const std::string& message = log.Entries().back().message;
  EXPECT_NE(message.find("\"a\", \"b\", \"c\", \"d\", \"e\" and 2 more"), std::string::npos)
      << message;
  EXPECT_EQ(message.find("\"f\""), std::string::npos) << message;
}

TEST_F(BestMoveCountRecordTest, AValueOfAnotherTypeReadsAsNoBestAndIsKeptAside) {
  // An integer stands under a key that is read as text.
  PreferenceStore::I().SetInt(KEY, 5);
  PreferenceStore::I().Save();
  ForgetProcessState();
  LogCapture log;
  EXPECT_EQ(BestMoveCountRecord::Get(S1), std::nullopt);
  EXPECT_EQ(WarningsAboutTheKey(log), 1);
  EXPECT_TRUE(BestMoveCountRecord::Record(S1, 6));
  EXPECT_EQ(StoredText(KEY), "1010:6");
  // Saving over the wrongly typed value leaves exactly one file with "wrong-type" in its name in
  // the data folder.
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
    if (entry.path().filename().string().find("wrong-type") != std::string::npos) ++aside;
  }
  EXPECT_EQ(aside, 1);
}

TEST_F(BestMoveCountRecordTest, TwoProcessesOnOneFolderKeepTheLowerCountOfEachStage) {
  EXPECT_TRUE(BestMoveCountRecord::Record(S1, 9));
  // Another process, started before this one saved, clears stages of its own.
  PreferenceStore other(dataDir / PreferenceStore::FILE_NAME);
  // This goes to disk behind the back of the running process, which still remembers 9 for stage
  // 1010.
  other.SetString(KEY, "1010:6,1030:4,zzz");
  ASSERT_TRUE(other.Save());
  // Record has to merge with the file before writing: 1010 takes the other process's 6 over the
  // remembered 9, 1030 and the unreadable zzz are carried over, and 1020:7 is added.
  EXPECT_TRUE(BestMoveCountRecord::Record(S2, 7));
  EXPECT_EQ(StoredText(KEY), "1010:6,1020:7,1030:4,zzz");
}

TEST(ParTest, AClearIsAtParWhenItTakesNoMoreMovesThanTheStoredSolution) {
  struct Case {
    int moves;
    int par;
    bool atPar;
  };
  // Zero on either side means "no value", so 0 moves for par 5 is not at par although 0 is less
  // than 5.
  const Case cases[] = {
      {.moves = 5, .par = 5, .atPar = true},
      {.moves = 4, .par = 5, .atPar = true},
      {.moves = 6, .par = 5, .atPar = false},
      // Without a stored solution there is no par to match.
      {.moves = 3, .par = 0, .atPar = false},
      {.moves = 0, .par = 5, .atPar = false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAtPar(c.moves, c.par), c.atPar) << c.moves << " for par " << c.par;
  }
  StageData stage;
  // Par is the number of stored answer inputs; a stage without them gives 0, which IsAtPar never
  // matches.
  EXPECT_EQ(ParOf(stage), 0);
  stage.AnswerInputs = {InputType::XPlus, InputType::ZMinus, InputType::XPlus};
  EXPECT_EQ(ParOf(stage), 3);
}

}  // namespace
}  // namespace tw

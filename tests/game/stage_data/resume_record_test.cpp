/*
 * Covers the record of an unfinished stage on three levels: its text form, the file it is kept in,
 * and the writer that saves it while the game runs. A record becomes text through ResumeRecordText
 * and returns through ParseResumeRecord, which gives a reason when it refuses. ResumeRecordFile
 * puts that text at one path below the data directory, so the fixture must set the directory
 * before any file call. Writer requests are settled only after Flush, which is why the tests flush
 * before they look at the file or ask for a failure.
 */
#include "game/stage_data/resume_record.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/platform/data_directory.h"
#include "support/slow_saves.h"
#include "support/temp_dir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The base record of nearly every test. Its moves use each of the four directions once and are
// written as 0, 3, 1, 2, so a mixed-up mapping shows in the text.
ResumeRecord Sample() {
  ResumeRecord r;
  r.stage = {2, 3, 1};
  r.moves = {InputType::XPlus, InputType::ZMinus, InputType::XMinus, InputType::ZPlus};
  r.player = {5, 3, 4};
  r.partner = GridPos{5, 4, 4};
  return r;
}

// The text is pinned byte for byte: records already on players' disks were written so
// (nlohmann::json's dump), and a save compares texts to skip an unchanged record.
TEST(ResumeRecordTest, TextIsTheFormatOnDiskByteForByteAndReadsBack) {
  ResumeRecord lost = Sample();
  // An absent partner is written as null; the key itself stays in the text.
  lost.partner.reset();
  lost.gameOver = true;
  lost.player = {-1, -40, 2};
  // The limits of 32-bit integers give the longest numbers a field can have, which puts the size
  // estimate to its hardest test.
  ResumeRecord extremes;
  extremes.stage = {INT32_MAX, INT32_MIN, 9};
  extremes.moves = {InputType::ZMinus};
  extremes.player = {INT32_MIN, INT32_MAX, 0};
  extremes.partner = GridPos{1, -1, 10};
  struct Case {
    const char* name;
    ResumeRecord record;
    std::string text;
  };
  const Case cases[] = {
      {.name = "fused",
       .record = Sample(),
       .text = R"({"format":"tumbleweld-resume","gameOver":false,"moves":[0,3,1,2],)"
               R"("partner":[5,4,4],"player":[5,3,4],)"
               R"("stage":{"groupId":2,"stageId":3,"subStageId":1},"version":1})"
               "\n"},
      {.name = "lost, no partner",
       .record = lost,
       .text = R"({"format":"tumbleweld-resume","gameOver":true,"moves":[0,3,1,2],)"
               R"("partner":null,"player":[-1,-40,2],)"
               R"("stage":{"groupId":2,"stageId":3,"subStageId":1},"version":1})"
               "\n"},
      {.name = "empty",
       .record = ResumeRecord{},
       .text = R"({"format":"tumbleweld-resume","gameOver":false,"moves":[],)"
               R"("partner":null,"player":[0,0,0],)"
               R"("stage":{"groupId":0,"stageId":0,"subStageId":0},"version":1})"
               "\n"},
      {.name = "the widest numbers",
       .record = extremes,
       .text = R"({"format":"tumbleweld-resume","gameOver":false,"moves":[3],)"
               R"("partner":[1,-1,10],"player":[-2147483648,2147483647,0],)"
               R"("stage":{"groupId":2147483647,"stageId":-2147483648,"subStageId":9},)"
               R"("version":1})"
               "\n"},
  };
  // One buffer for every case: each text replaces the one before, longer or shorter.
  std::string buffer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ResumeRecordText(c.record), c.text);
    // The buffer still holds the previous case's text. The empty record comes after a longer one,
    // so a writer that appended or left the old tail would fail here.
    WriteResumeRecordText(c.record, buffer);
    EXPECT_EQ(buffer, c.text);
    // The estimate depends on the number of moves alone, so it has to be an upper bound for
    // whatever numbers the other fields hold.
    EXPECT_LE(c.text.size(), ResumeRecordTextSize(c.record.moves.size()));
    std::string error;
    const std::optional<ResumeRecord> read = ParseResumeRecord(c.text, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, c.record);
  }
}

TEST(ResumeRecordTest, TextsThatAreNotAWholeRecordAreRefusedSayingWhy) {
  const std::string good = ResumeRecordText(Sample());
  // The sample's text with one piece replaced.
  auto with = [&good](const std::string& from, const std::string& to) {
    // A piece that is not found fails the test at once. Otherwise the unchanged, valid text would
    // be parsed and the failure would point at the parser.
    std::string text = good;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  struct Case {
    std::string text;
    std::string mentions;
  };
  // Each text is broken in one place, and the reason must name that place. Types are strict: 0 is
  // no boolean and 4.5 no coordinate. Moves are counted from one in the message, so the bad second
  // element of [0,4] is "move 2"; 4 is the first number past the four directions. Integers too
  // large for 32 bits are refused, not wrapped.
  const Case cases[] = {
      {.text = "", .mentions = "not JSON"},
      {.text = good.substr(0, good.size() / 2), .mentions = "not JSON"},
      {.text = "[1, 2]", .mentions = "not a JSON object"},
      {.text = with("tumbleweld-resume", "tumbleweld-preferences"), .mentions = "format"},
      {.text = with("\"version\":1", "\"version\":2"), .mentions = "version"},
      {.text = with("\"gameOver\":false,", ""), .mentions = "gameOver"},
      {.text = with("\"gameOver\":false", "\"gameOver\":0"), .mentions = "gameOver"},
      {.text = with("\"moves\":[0,3,1,2]", "\"moves\":[0,4]"), .mentions = "move 2"},
      {.text = with("\"moves\":[0,3,1,2]", "\"moves\":[0,\"+x\"]"), .mentions = "move 2"},
      {.text = with("\"moves\":[0,3,1,2]", "\"moves\":{}"), .mentions = "moves"},
      {.text = with("\"player\":[5,3,4]", "\"player\":[5,3]"), .mentions = "player"},
      {.text = with("\"player\":[5,3,4]", "\"player\":[5,3,4.5]"), .mentions = "player"},
      {.text = with("\"player\":[5,3,4]", "\"player\":[5,3,9999999999]"), .mentions = "player"},
      {.text = with("\"partner\":[5,4,4]", "\"partner\":\"none\""), .mentions = "partner"},
      {.text = with("\"stageId\":3", "\"stageId\":18446744073709551615"), .mentions = "stageId"},
      {.text = with("\"subStageId\":1", "\"sub\":1"), .mentions = "subStageId"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(ParseResumeRecord(c.text, error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

// Gives each test an empty folder of its own as data directory, so that a test can also demand
// that the folder is empty again at its end.
class ResumeRecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::MakeTempDir("tw-resume");
    SetDataDirectory(dir);
  }
  void TearDown() override {
    std::error_code ec;
    // The error code form does not throw, so a failed clean-up cannot turn a passed test into a
    // failed one.
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

TEST_F(ResumeRecordFileTest, ASavedRecordIsReadBackAndDeletedWithoutLeftovers) {
  EXPECT_EQ(ResumeRecordFile::Load().state, ResumeRecordFile::ReadState::Missing);
  ASSERT_TRUE(ResumeRecordFile::Save(Sample()));
  ResumeRecord second = Sample();
  // The second record is shorter than the first, so any remains of the longer text in the file
  // would break the read.
  second.moves.pop_back();
  ASSERT_TRUE(ResumeRecordFile::Save(second));
  const ResumeRecordFile::Read read = ResumeRecordFile::Load();
  ASSERT_EQ(read.state, ResumeRecordFile::ReadState::Read) << read.error;
  EXPECT_EQ(read.record, second);
  ASSERT_TRUE(ResumeRecordFile::Delete());
  EXPECT_EQ(ResumeRecordFile::Load().state, ResumeRecordFile::ReadState::Missing);
  // Deleting a file that is already gone counts as success.
  EXPECT_TRUE(ResumeRecordFile::Delete());
  // No temporary file is left behind by the saves.
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(ResumeRecordFileTest, AFileThatCannotBeAWholeRecordReadsAsBrokenSayingWhy) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string mentions;
  };
  // Each make function puts something unusable at the record's own path, which the loop has
  // cleared just before.
  const Case cases[] = {
      {.name = "cut short",
       .make =
           [](const fs::path& p) { std::ofstream(p) << ResumeRecordText(Sample()).substr(0, 30); },
       .mentions = "not JSON"},
      {.name = "zero bytes",
       .make = [](const fs::path& p) { std::ofstream{p}; },
       .mentions = "not JSON"},
      {.name = "a folder",
       .make = [](const fs::path& p) { fs::create_directory(p); },
       .mentions = "not a regular file"},
      {.name = "a link",
       .make =
           [](const fs::path& p) {
             const fs::path target = p.parent_path() / "elsewhere.json";
             std::ofstream(target) << ResumeRecordText(Sample());
             // The target is a whole, valid record, so the refusal can only come from the link
             // itself.
             fs::create_symlink(target, p);
           },
       .mentions = "link"},
      {.name = "too large",
       .make =
           [](const fs::path& p) {
             // One byte over the limit, the smallest size that must be refused.
             std::ofstream(p) << std::string(ResumeRecordFile::MAX_FILE_SIZE + 1, ' ');
           },
       .mentions = "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // The case before may have left a file, a folder or a link here. remove_all takes all three,
    // and removes a link without following it.
    fs::remove_all(ResumeRecordFile::Path(), ec);
    c.make(ResumeRecordFile::Path());
    const ResumeRecordFile::Read read = ResumeRecordFile::Load();
    EXPECT_EQ(read.state, ResumeRecordFile::ReadState::Broken);
    // A broken file yields no partial record, only the state and the reason.
    EXPECT_FALSE(read.record);
    EXPECT_NE(read.error.find(c.mentions), std::string::npos) << read.error;
  }
}

TEST_F(ResumeRecordFileTest, AWriterWritesTheSameRecordAgainAfterADelete) {
  ResumeRecordWriter writer;
  ResumeRecord shorter = Sample();
  shorter.moves.pop_back();
  writer.Save(Sample());
  // No Flush between the two saves: whether or not the first one reaches the disk, the later
  // record must be what the file holds in the end.
  writer.Save(shorter);
  writer.Flush();
  EXPECT_EQ(ResumeRecordFile::Load().record, shorter);
  writer.Delete();
  // The answer changes as soon as the delete is asked for, before Flush has carried it out.
  EXPECT_FALSE(writer.HoldsAny());
  writer.Flush();
  EXPECT_EQ(ResumeRecordFile::Load().state, ResumeRecordFile::ReadState::Missing);
  // The file it last wrote is gone: the same record is no longer "unchanged".
  writer.Save(shorter);
  writer.Flush();
  EXPECT_EQ(ResumeRecordFile::Load().record, shorter);
  // A record read back from the file counts as written; the next change is saved.
  ResumeRecordWriter restarted;
  // Tells a new writer what the file already contains, without writing anything.
  restarted.Holds(shorter);
  EXPECT_TRUE(restarted.HoldsAny());
  restarted.Save(Sample());
  restarted.Flush();
  EXPECT_EQ(ResumeRecordFile::Load().record, Sample());
  restarted.Delete();
  restarted.Flush();
  std::string error;
  // TakeFailure returns false when nothing went wrong; every save and delete of both writers is
  // covered by now.
  EXPECT_FALSE(restarted.TakeFailure(error)) << error;
  EXPECT_FALSE(writer.TakeFailure(error)) << error;
  EXPECT_TRUE(fs::is_empty(dir)) << "a temporary file was left behind";
}

TEST_F(ResumeRecordFileTest, AWriterThatCannotWriteSaysWhyAndLeavesNothingHalfWritten) {
  // A folder stands where the file goes: the rename over it fails.
  fs::create_directories(ResumeRecordFile::Path() / "in the way");
  ResumeRecordWriter writer;
  std::string error;
  writer.Save(Sample());
  writer.Flush();
  ASSERT_TRUE(writer.TakeFailure(error));
  EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
  EXPECT_NE(error.find(ResumeRecordFile::FILE_NAME), std::string::npos) << error;
  // Taking a failure also clears it, so each one is handed out once.
  EXPECT_FALSE(writer.TakeFailure(error)) << "told twice";
  // Nothing is known of the file now: the same record is tried again, not skipped.
  EXPECT_TRUE(writer.HoldsAny());
  writer.Save(Sample());
  writer.Flush();
  // A second failure proves a second attempt: had the record been skipped as unchanged, there
  // would be nothing to report.
  EXPECT_TRUE(writer.TakeFailure(error)) << "the same record was not tried again";
  writer.Delete();
  writer.Flush();
  ASSERT_TRUE(writer.TakeFailure(error));
  EXPECT_NE(error.find("cannot delete"), std::string::npos) << error;
  // Only the folder in the way is there: no temporary file stays.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// The file's own reads and writes (the art tool's, a restart's, the tests') come after what a
// live writer was asked, never between: a delete is not overtaken by a save still on its way.
TEST_F(ResumeRecordFileTest, TheFilesOwnReadsAndWritesComeAfterALiveWritersSaves) {
  // Stays in place for the whole test, so that a writer's save is likely to be still under way
  // when the direct call arrives.
  const test::SlowSaves slow;
  ResumeRecord other = Sample();
  other.moves = {InputType::ZPlus};
  struct Case {
    const char* name;
    // The call; what it read, for a read.
    std::function<std::optional<ResumeRecord>()> call;
    // What it finds, and what the file holds afterwards.
    std::optional<ResumeRecord> leaves;
  };
  // For each case the value returned by the call and the file's content afterwards are the same,
  // so one field serves both checks. Load leaves the writer's record, Delete leaves none, and Save
  // leaves its own record in place of the writer's.
  const Case cases[] = {
      {.name = "Load", .call = [] { return ResumeRecordFile::Load().record; }, .leaves = Sample()},
      {.name = "Delete",
       .call =
           [] {
             EXPECT_TRUE(ResumeRecordFile::Delete());
             return std::optional<ResumeRecord>();
           },
       .leaves = std::nullopt},
      {.name = "Save",
       .call =
           [&other] {
             EXPECT_TRUE(ResumeRecordFile::Save(other));
             return std::optional<ResumeRecord>(other);
           },
       .leaves = other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResumeRecordWriter writer;
    writer.Save(Sample());
    // There is deliberately no Flush before this call: the file function itself has to wait for
    // the writer's pending save.
    EXPECT_EQ(c.call(), c.leaves);
    // Whatever the writer still had to do is done by now.
    writer.Flush();
    // Had the save been overtaken, it would land during the Flush and put the sample back over the
    // deleted or replaced record.
    EXPECT_EQ(ResumeRecordFile::Load().record, c.leaves);
    // Clears the path, so the next case cannot pass on a record left by this one.
    ASSERT_TRUE(ResumeRecordFile::Delete());
  }
}

// Saves killed half way leave their temporaries; a start removes those of processes gone.
TEST_F(ResumeRecordFileTest, AStartRemovesTheTemporariesOfKilledSaves) {
  // The name carries the id of the running process itself, so a matching process id alone must not
  // protect a leftover from removal.
  const std::string left =
      std::string(ResumeRecordFile::FILE_NAME) + ".tmp-" + std::to_string(getpid()) + "-3";
  std::ofstream(dir / left) << "half a record";
  ASSERT_TRUE(ResumeRecordFile::Save(Sample()));
  // Runs after a finished save, to show that only the temporary goes and the record beside it,
  // whose name begins the same way, is spared.
  ResumeRecordFile::RemoveLeftTemporaries();
  EXPECT_FALSE(fs::exists(dir / left));
  EXPECT_EQ(ResumeRecordFile::Load().record, Sample()) << "the record itself stays";
}

}  // namespace
}  // namespace tw

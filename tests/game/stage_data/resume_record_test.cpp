#include "game/stage_data/resume_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/platform/data_directory.h"
#include "support/temp_dir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

ResumeRecord Sample() {
  ResumeRecord r;
  r.stage = {2, 3, 1};
  r.moves = {InputType::XPlus, InputType::ZMinus, InputType::XMinus, InputType::ZPlus};
  r.player = {5, 3, 4};
  r.partner = GridPos{5, 4, 4};
  return r;
}

TEST(ResumeRecordTest, TextReadsBackAsTheSameRecord) {
  ResumeRecord lost = Sample();
  lost.partner.reset();
  lost.gameOver = true;
  lost.player = {-1, -40, 2};
  ResumeRecord empty;
  for (const ResumeRecord& record : {Sample(), lost, empty}) {
    std::string error;
    const std::optional<ResumeRecord> read = ParseResumeRecord(ResumeRecordText(record), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, record);
  }
}

TEST(ResumeRecordTest, TextsThatAreNotAWholeRecordAreRefusedSayingWhy) {
  const std::string good = ResumeRecordText(Sample());
  // The sample's text with one piece replaced.
  auto with = [&good](const std::string& from, const std::string& to) {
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

class ResumeRecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::MakeTempDir("tw-resume");
    SetDataDirectory(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

TEST_F(ResumeRecordFileTest, ASavedRecordIsReadBackAndDeletedWithoutLeftovers) {
  EXPECT_EQ(ResumeRecordFile::Load().state, ResumeRecordFile::ReadState::Missing);
  ASSERT_TRUE(ResumeRecordFile::Save(Sample()));
  ResumeRecord second = Sample();
  second.moves.pop_back();
  ASSERT_TRUE(ResumeRecordFile::Save(second));
  const ResumeRecordFile::Read read = ResumeRecordFile::Load();
  ASSERT_EQ(read.state, ResumeRecordFile::ReadState::Read) << read.error;
  EXPECT_EQ(read.record, second);
  ASSERT_TRUE(ResumeRecordFile::Delete());
  EXPECT_EQ(ResumeRecordFile::Load().state, ResumeRecordFile::ReadState::Missing);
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
             fs::create_symlink(target, p);
           },
       .mentions = "link"},
      {.name = "too large",
       .make =
           [](const fs::path& p) {
             std::ofstream(p) << std::string(ResumeRecordFile::MAX_FILE_SIZE + 1, ' ');
           },
       .mentions = "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove_all(ResumeRecordFile::Path(), ec);
    c.make(ResumeRecordFile::Path());
    const ResumeRecordFile::Read read = ResumeRecordFile::Load();
    EXPECT_EQ(read.state, ResumeRecordFile::ReadState::Broken);
    EXPECT_FALSE(read.record);
    EXPECT_NE(read.error.find(c.mentions), std::string::npos) << read.error;
  }
}

}  // namespace
}  // namespace tw

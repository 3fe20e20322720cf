/*
 * Tests ClipTables::Load on the table and sounds in the content directory, and on small tables
 * written to a temporary one. The first suite loads once and inspects the samples for loudness,
 * quiet ends, distinctness and a smooth loop. The second feeds in faulty entries and files and
 * checks through the captured log that they are reported, that usable entries survive and that an
 * unreadable table gives no result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "common/services/audio/clip_tables.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace tw {
namespace {

const std::filesystem::path SOUNDS = std::filesystem::path(TW_CONTENT_DIR) / "sounds";

// Loudness as a root mean square, where 1 is full scale: samples of a steady 16384 give 0.5. The
// list must not be empty, since its size is the divisor.
double Rms(const std::vector<int16_t>& s) {
  double sum = 0;
  for (int16_t x : s) sum += static_cast<double>(x) * x;
  return std::sqrt(sum / static_cast<double>(s.size())) / 32768.0;
}

class ShippedClipTablesTest : public ::testing::Test {
 protected:
  // The log capture ends with this function, so the error count is saved for a test to check. The
  // tables are shared by the suite and only read.
  static void SetUpTestSuite() {
    LogCapture log;
    tables = ClipTables::Load(SOUNDS / ClipTables::FILE_NAME);
    loadErrors = log.Count(LogLevel::Error);
  }
  static inline std::optional<ClipTables> tables;
  static inline int loadErrors = 0;
};

TEST_F(ShippedClipTablesTest, EveryEffectHasItsOwnAudibleSoundWithQuietEnds) {
  ASSERT_TRUE(tables);
  EXPECT_EQ(loadErrors, 0);
  std::set<std::vector<int16_t>> distinct;
  for (SEClipName name : AllSEClipNames()) {
    SCOPED_TRACE(std::string(ToString(name)));
    const SEClipData* data = tables->se.Find(name);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->clip, nullptr);
    const auto& s = data->clip->Samples();
    EXPECT_GT(Rms(s), 0.03);
    EXPECT_LT(data->clip->Length(), 4.0) << "effects are short";
    // No click where the sound starts or stops (the lossy coding leaves a little noise).
    EXPECT_LT(std::abs(s.front()), 500);
    EXPECT_LT(std::abs(s.back()), 500);
    EXPECT_GT(data->defaultVolume, 0.0f);
    distinct.insert(s);
  }
  EXPECT_EQ(distinct.size(), AllSEClipNames().size()) << "two effects share one sound";
}

TEST_F(ShippedClipTablesTest, TheMainMusicIsALongLoopWithoutASeam) {
  ASSERT_TRUE(tables);
  ASSERT_FALSE(tables->bgm.clipDataList.empty());
  EXPECT_EQ(tables->bgm.clipDataList.front().name, BGMClipName::MainGame);
  const BGMClipData* data = tables->bgm.Find(BGMClipName::MainGame);
  ASSERT_NE(data, nullptr);
  ASSERT_NE(data->clip, nullptr);
  EXPECT_GE(data->clip->Length(), 30.0);
  const auto& s = data->clip->Samples();
  EXPECT_GT(Rms(s), 0.05);
  // The step from the last sample to the first is no bigger than the music's own steps.
  double meanStep = 0;
  // The samples are promoted to int, so even 32767 - (-32768) does not overflow. With a mean step
  // of 200, the seam has to stay below 600.
  for (size_t i = 1; i < s.size(); ++i) meanStep += std::abs(s[i] - s[i - 1]);
  meanStep /= static_cast<double>(s.size() - 1);
  EXPECT_LT(std::abs(s.front() - s.back()), 3.0 * meanStep);
}

class ClipTableFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::MakeTempDir("tw-clip-table-test");
    std::filesystem::copy_file(SOUNDS / "se_undo.ogg", dir / "undo.ogg");
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    // The clip root is shared state and must not be left on the directory just removed.
    AudioClips::SetRoot(SOUNDS);
  }
  std::filesystem::path Write(const std::string& text) {
    const auto file = dir / "clips.json";
    // The temporary stream closes at the end of this statement, so the text is written out before
    // Load opens the file.
    std::ofstream(file) << text;
    return file;
  }
  std::filesystem::path dir;
};

TEST_F(ClipTableFileTest, BadEntriesAreReportedAndLeftOutTheRestStillLoads) {
  LogCapture log;
  // Three entries are dropped: Jazz for its name, FUSION for its volume of 7 and LIFT_UP for
  // lacking a file. UNLOCK stays with a null clip but is reported too, which makes four messages
  // and two surviving entries.
  const auto tables = ClipTables::Load(Write(R"({
    "bgm": [{"name": "Jazz", "file": "undo.ogg"}],
    "se": [
      {"name": "UNDO", "file": "undo.ogg", "defaultVolume": 0.25},
      {"name": "FUSION", "file": "undo.ogg", "defaultVolume": 7},
      {"name": "LIFT_UP"},
      {"name": "UNLOCK", "file": "gone.wav"}
    ]})"));
  ASSERT_TRUE(tables);
  EXPECT_TRUE(tables->bgm.clipDataList.empty());
  ASSERT_EQ(tables->se.clipDataList.size(), 2u);
  EXPECT_EQ(tables->se.clipDataList[0].name, SEClipName::UNDO);
  EXPECT_FLOAT_EQ(tables->se.clipDataList[0].defaultVolume, 0.25f);
  EXPECT_NE(tables->se.clipDataList[0].clip, nullptr);
  // A missing sound file keeps its entry, silent.
  EXPECT_EQ(tables->se.clipDataList[1].name, SEClipName::UNLOCK);
  EXPECT_EQ(tables->se.clipDataList[1].clip, nullptr);

  std::vector<std::string> errors;
  for (const auto& e : log.Entries()) errors.push_back(e.message);
  // The checks below index up to errors[3], and they expect the messages in table order, bgm
  // before se.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("Jazz"), std::string::npos);
  EXPECT_NE(errors[1].find("se[1]"), std::string::npos);
  EXPECT_NE(errors[1].find("defaultVolume"), std::string::npos);
  EXPECT_NE(errors[2].find("se[2]"), std::string::npos);
  EXPECT_NE(errors[3].find("gone.wav"), std::string::npos);
}

TEST_F(ClipTableFileTest, AnUnreadableTableIsRefusedWithItsName) {
  // The first text is not JSON at all; the second is valid JSON, but an array instead of an
  // object.
  for (const char* text : {"{ not json", "[1, 2]"}) {
    SCOPED_TRACE(text);
    LogCapture log;
    EXPECT_FALSE(ClipTables::Load(Write(text)));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Entries()[0].message.find("clips.json"), std::string::npos);
  }
  LogCapture log;
  EXPECT_FALSE(ClipTables::Load(dir / "nowhere.json"));
  EXPECT_TRUE(log.Count(LogLevel::Error) == 1);
}

}  // namespace
}  // namespace tw

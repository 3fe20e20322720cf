/*
 * Builds an old and a new data folder under a temporary folder, calls MoveDataFolder on them, and
 * checks both the returned result and the files left on disk. One table drives the cases, and the
 * expected result of a case also picks which files are read back afterwards. The old and new
 * copies of prefs.json hold different text, so the text read back shows which folder's file
 * survived.
 */
#include "engine/platform/data_folder_move.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
  // An output stream does not create folders, so the missing ones are made first.
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct MoveCase {
  const char* name;
  bool oldHasFiles;
  enum class New { Absent, Empty, HasFiles } now;
  DataFolderMove expected;
};

TEST(DataFolderMoveTest, MovesOnceAndNeverOverwrites) {
  const MoveCase cases[] = {
      {.name = "old only",
       .oldHasFiles = true,
       .now = MoveCase::New::Absent,
       .expected = DataFolderMove::Moved},
      {.name = "new folder empty",
       .oldHasFiles = true,
       .now = MoveCase::New::Empty,
       .expected = DataFolderMove::Moved},
      {.name = "both hold files",
       .oldHasFiles = true,
       .now = MoveCase::New::HasFiles,
       .expected = DataFolderMove::KeptBoth},
      {.name = "no old folder",
       .oldHasFiles = false,
       .now = MoveCase::New::HasFiles,
       .expected = DataFolderMove::NothingToMove},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = test::MakeTempDir("tw-data-move");
    const fs::path from = dir / "Quorvin" / "Tumbleweld";
    const fs::path to = dir / "tumbleweld";
    if (c.oldHasFiles) {
      Write(from / "prefs.json", "old prefs");
      Write(from / "nested" / "SaveData.json", "old save");
    }
    // For Absent neither of these two lines runs, so the target folder does not exist when the
    // move starts.
    if (c.now == MoveCase::New::Empty) fs::create_directories(to);
    if (c.now == MoveCase::New::HasFiles) Write(to / "prefs.json", "new prefs");

    EXPECT_EQ(MoveDataFolder(from, to), c.expected);

    switch (c.expected) {
      case DataFolderMove::Moved:
        EXPECT_EQ(Read(to / "prefs.json"), "old prefs");
        EXPECT_EQ(Read(to / "nested" / "SaveData.json"), "old save");
        EXPECT_FALSE(fs::exists(from));
        // A second start finds nothing left to move.
        EXPECT_EQ(MoveDataFolder(from, to), DataFolderMove::NothingToMove);
        break;
      case DataFolderMove::KeptBoth:
        EXPECT_EQ(Read(to / "prefs.json"), "new prefs");
        EXPECT_EQ(Read(from / "prefs.json"), "old prefs");
        break;
      // NothingToMove: this case has no old folder, so the file in the new one must come out with
      // its own text.
      default:
        EXPECT_EQ(Read(to / "prefs.json"), "new prefs");
        break;
    }
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace tw

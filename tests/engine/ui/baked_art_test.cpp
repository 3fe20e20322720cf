/*
 * Checks how pictures are loaded from a folder into shared sprites, and what happens when a file
 * is missing, damaged or of the wrong size. The picture directory is process-wide state, so the
 * fixture swaps in a temporary folder for each test and restores the old one. Tests write small
 * PNG files there, load them by relative path and expected size, then look at the sprite, its
 * pixels and the captured log.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/ui/baked_art.h"
#include "engine/ui/sprite.h"

namespace tw {
namespace {

// A folder of pictures of its own; the process folder comes back afterwards.
class BakedArtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "tw-art-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the name
    // is usable as the folder only after the call.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir = templ;
    // Has to be read before the new directory is set, or there would be nothing to restore.
    previous = BakedArt::Directory();
    BakedArt::SetDirectory(dir);
  }
  void TearDown() override {
    BakedArt::SetDirectory(previous);
    std::error_code ec;
    // The overload with an error code does not throw, so a failed removal cannot break the
    // tear-down.
    std::filesystem::remove_all(dir, ec);
  }
  void WritePicture(const std::string& file, int width, int height, uint8_t value = 200) {
    Image image;
    image.width = width;
    image.height = height;
    // Four bytes per pixel, alpha included, all with the same value, so a later check can compare
    // every byte with one number.
    image.rgba.assign(static_cast<size_t>(width) * height * 4, value);
    // The file name may contain a folder such as "ui", which has to exist before the picture is
    // written.
    std::filesystem::create_directories((dir / file).parent_path());
    ASSERT_TRUE(WritePng(dir / file, image));
  }
  std::filesystem::path dir;
  std::filesystem::path previous;
};

TEST_F(BakedArtTest, AGoodPictureIsReadOnceAndShared) {
  WritePicture("ui/good.png", 4, 2);
  const auto sprite = BakedArt::Load("ui/good.png", {4, 2});
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->Size(), glm::vec2(4.0f, 2.0f));
  EXPECT_EQ(sprite->Name(), "ui/good");
  // The same pointer must come back, not an equal copy.
  EXPECT_EQ(BakedArt::Load("ui/good.png", {4, 2}), sprite);
}

// Loading reads the header; the pixels come from the file when first looked at (drawn or
// warmed), so a file that breaks in between is named then and draws clear.
TEST_F(BakedArtTest, PixelsAreDecodedWhenFirstNeededAndABrokenFileDrawsClear) {
  struct Case {
    const char* file;
    const char* replaceWith;  // written over the file after loading; null keeps it
    bool warm;                // decoded through ReadNextPending rather than by a look
    uint8_t expected;
  };
  // Each case has its own file name because loaded sprites are shared: a name used twice could
  // give a sprite that is already decoded.
  const Case cases[] = {
      {.file = "ui/warmed.png", .replaceWith = nullptr, .warm = true, .expected = 200},
      {.file = "ui/looked.png", .replaceWith = nullptr, .warm = false, .expected = 200},
      {.file = "ui/spoilt.png", .replaceWith = "not a picture", .warm = false, .expected = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WritePicture(c.file, 4, 2);
    const auto sprite = BakedArt::Load(c.file, {4, 2});
    ASSERT_NE(sprite, nullptr);
    // The temporary stream truncates the file and closes it at the end of the statement, so the
    // new content is on disk before anything is decoded.
    if (c.replaceWith) std::ofstream(dir / c.file) << c.replaceWith;
    // Starts after Load, so an error it holds comes from the decoding.
    LogCapture log;
    if (c.warm) {
      // Returns false when nothing is waiting, so the empty loop decodes whatever is pending.
      while (BakedArt::ReadNextPending()) {
      }
      EXPECT_FALSE(sprite->GetTexture()->Fill()) << "warming decoded it";
    }
    // For the cases that were not warmed, this look is what triggers the decoding.
    const std::vector<uint8_t>& pixels = sprite->GetTexture()->Pixels();
    // A broken file still gives the full 4x2 size, 32 bytes, but filled with zeros, which is fully
    // transparent.
    ASSERT_EQ(pixels.size(), 4u * 2u * 4u);
    for (uint8_t p : pixels) EXPECT_EQ(p, c.expected);
    EXPECT_EQ(log.Contains(LogLevel::Error,
                           "baked art broken: " + (dir / c.file).string() + " cannot be decoded"),
              c.replaceWith != nullptr);
  }
}

TEST_F(BakedArtTest, AMissingBrokenOrMisSizedPictureIsNamedOnceAndGivesNothing) {
  // Comes first because it also creates the "ui" folder that the next line writes into.
  WritePicture("ui/small.png", 3, 3);
  std::ofstream(dir / "ui" / "broken.png") << "not a picture";
  struct Case {
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {.file = "ui/missing.png",
       .message = "baked art missing: " + (dir / "ui/missing.png").string()},
      {.file = "ui/broken.png", .message = "baked art broken: " + (dir / "ui/broken.png").string()},
      {.file = "ui/small.png", .message = "is 3x3 pixels, not 8x8"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    // Every case asks for 8x8, so the valid 3x3 picture is refused for its size alone.
    EXPECT_EQ(BakedArt::Load(c.file, {8, 8}), nullptr) << c.file;
    bool named = false;
    for (const LogEntry& entry : log.Entries()) {
      named = named || (entry.level == LogLevel::Error &&
                        entry.message.find(c.message) != std::string::npos);
    }
    EXPECT_TRUE(named) << c.file;
    // Drops the first report so that the count below covers just the second attempt, which must
    // fail again without a message.
    log.Clear();
    EXPECT_EQ(BakedArt::Load(c.file, {8, 8}), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.file << ": reported once";
  }
}

}  // namespace
}  // namespace tw

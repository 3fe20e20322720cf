#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "app/program_runner.h"
#include "engine/render/image.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The screenshot path of a windowed run: the picture exists, has the window's size, and shows
// a stage over the background rather than a blank or single-colour frame.
TEST(ScreenshotTest, AWindowedRunSavesAPictureOfTheStage) {
  const fs::path dir = fs::path(TW_TEST_BINARY_DIR) / "screenshot-test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path shot = dir / "stage.png";
  auto env = test::OffscreenEnvironment();
  env["ALSOFT_DRIVERS"] = "null";
  const test::ProgramResult r =
      test::RunTumbleweld({"--data-dir", (dir / "data").string(), "--stage", "1-1", "--moves", "+x",
                           "--max-seconds", "2.5", "--screenshot", shot.string()},
                          env);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Image image = ReadImage(shot);
  ASSERT_FALSE(image.Empty()) << r.err;
  EXPECT_GT(image.width, 100);
  EXPECT_GT(image.height, 100);

  // The background is a smooth gradient; the stage adds many distinct colours in the middle
  // of the picture, and the middle differs from the gradient's rows at the edges.
  std::set<uint32_t> colours;
  int differing = 0;
  for (int y = image.height / 3; y < image.height * 2 / 3; ++y) {
    const uint8_t* edge = &image.rgba[static_cast<size_t>(y) * image.width * 4];
    for (int x = image.width / 4; x < image.width * 3 / 4; ++x) {
      const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      colours.insert(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]);
      if (std::abs(p[0] - edge[0]) + std::abs(p[1] - edge[1]) + std::abs(p[2] - edge[2]) > 30) {
        ++differing;
      }
    }
  }
  EXPECT_GT(colours.size(), 50u);
  const int area = (image.height / 3) * (image.width / 2);
  EXPECT_GT(differing, area / 10) << "the stage barely shows";
}

}  // namespace
}  // namespace tw

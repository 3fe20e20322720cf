/*
 * Checks the program from outside, through its exit code, its two output streams and the files it
 * writes. Exit code 0 is a normal end, 2 a command line it refuses and 1 a failure once it has
 * started. Most runs are headless; the screenshot run uses SDL's offscreen driver, and a driver
 * name that does not exist shows whether video was asked for at all.
 */
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "app/program_runner.h"
#include "engine/render/image.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test::RunTumbleweld;

TEST(ProgramTest, BadCommandLineExitsWithTwoAndOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  for (const Case& c : {Case{{"--frobnicate"}, "--frobnicate"}, Case{{"--stage", "x-1"}, "x-1"},
                        Case{{"--max-seconds"}, "--max-seconds"}}) {
    SCOPED_TRACE(c.mentions);
    test::ProgramResult r = RunTumbleweld(c.args);
    EXPECT_EQ(r.exitCode, 2);
    // Exactly one line, so no usage text or second message may follow the error.
    ASSERT_EQ(r.ErrLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(ProgramTest, HelpPrintsUsageAndSucceeds) {
  test::ProgramResult r = RunTumbleweld({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("--screenshot FILE"), std::string::npos) << r.out;
  EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST(ProgramTest, VersionPrintsOneLineAndSucceeds) {
  test::ProgramResult r = RunTumbleweld({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  // Compared whole, so any extra output fails the test.
  EXPECT_EQ(r.out, std::string("tumbleweld ") + TW_VERSION + "\n");
  EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST(ProgramTest, HeadlessRunNeedsNoVideoAndStopsAfterGameTime) {
  // A video driver that does not exist: a headless run must never ask for one.
  test::ProgramResult r =
      RunTumbleweld({"--headless", "--max-seconds", "3"}, {{"SDL_VIDEODRIVER", "no-such-driver"}});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
}

TEST(ProgramTest, DevelopmentModeOpensASceneByName) {
  // A data folder apart from the user's own, shared by the four runs below.
  const fs::path data = fs::path(TW_TEST_BINARY_DIR) / "scene-option";
  fs::create_directories(data);
  struct Row {
    const char* scene;
    const char* shows;  // what its first log line says
  };
  for (const Row row : {Row{.scene = "Kit", .shows = "Kit: the widget gallery"},
                        Row{.scene = "Title", .shows = "\"Title\""},
                        Row{.scene = "Select", .shows = "Select: group view, target 1-1"},
                        Row{.scene = "Game", .shows = "Game: 1-1"}}) {
    SCOPED_TRACE(row.scene);
    test::ProgramResult r = RunTumbleweld({"--dev", "--scene", row.scene, "--headless", "--trace",
                                           "--max-seconds", "0.2", "--data-dir", data.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The scene must be up on the very first frame. Its game time of 0.0167 is one sixtieth of a
    // second, rounded, so the 0.2 seconds asked for are about 12 frames.
    EXPECT_NE(
        r.out.find(std::string("\"event\":\"scene\",\"frame\":1,\"gameTime\":0.0167,\"name\":\"") +
                   row.scene + "\""),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(row.shows), std::string::npos) << r.out;
  }
}

TEST(ProgramTest, WindowThatCannotOpenIsReportedAsFailure) {
  test::ProgramResult r =
      RunTumbleweld({"--max-seconds", "0.1"}, {{"SDL_VIDEODRIVER", "no-such-driver"}});
  // The command line was fine, so this is 1 and not 2.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("video"), std::string::npos) << r.err;
}

TEST(ProgramTest, ScreenshotShowsTheTitleAtWindowSize) {
  const fs::path shot = fs::path(TW_TEST_BINARY_DIR) / "program-screenshot.png";
  // A picture left by an earlier run would satisfy the exists check below.
  fs::remove(shot);
  // The title has faded its logo and blocks in by then.
  test::ProgramResult r = RunTumbleweld({"--max-seconds", "2.5", "--screenshot", shot.string()},
                                        test::OffscreenEnvironment());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_TRUE(fs::exists(shot));
  Image image = ReadImage(shot);
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);
  // Not blank: the gradient, the logo and the blocks' shaded faces give many colours.
  std::set<uint32_t> colours;
  // Dropping the low four bits leaves 16 levels a channel, packed into one number: (255, 128, 16)
  // becomes 15, 8 and 1, or 0xF81. Values 200 and 207 both fall in level 12.
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    // Coarse buckets, so dither noise does not count as colour.
    colours.insert((image.rgba[i] >> 4) << 8 | (image.rgba[i + 1] >> 4) << 4 |
                   (image.rgba[i + 2] >> 4));
  }
  EXPECT_GE(colours.size(), 12u);
  // The fixed row width of 540 holds because the image size was asserted above.
  auto at = [&](int x, int y) {
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * 540 + x) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // Two pixels in the middle column, near the first and the last row, must differ.
  EXPECT_NE(at(270, 2), at(270, 957)) << "no background gradient";
}

TEST(ProgramTest, HeadlessScreenshotIsRefusedBeforeRunning) {
  const fs::path shot = fs::path(TW_TEST_BINARY_DIR) / "headless-shot.png";
  test::ProgramResult r = RunTumbleweld({"--headless", "--screenshot", shot.string()});
  // The two options are each valid but can't go together, so this counts as a bad command line.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.ErrLines().size(), 1u) << r.err;
  EXPECT_FALSE(fs::exists(shot));
}

}  // namespace
}  // namespace tw

/*
 * Checks that argument lists become the expected options or a one-line error, and that applying
 * options changes the program's settings. Good input goes through Parse, which records a failure
 * when no options come back; bad input calls ParseCommandLine directly, to look at the error. The
 * fixture supplies a folder and a small stages file, because some options are checked against the
 * file system.
 */
#include "app/command_line.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/platform/data_directory.h"
#include "engine/platform/development_mode.h"
#include "engine/platform/system_language.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// ASSERT_TRUE cannot stand in a function that returns a value. A refused command line is therefore
// recorded as a failure with its error, and the test goes on with default options.
CommandLine Parse(const std::vector<std::string>& args) {
  CommandLineResult r = ParseCommandLine(args);
  EXPECT_TRUE(r.options.has_value()) << r.error;
  return r.options.value_or(CommandLine{});
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(TW_TEST_BINARY_DIR) / "command-line";
    fs::create_directories(dir);
    stagesFile = (dir / "stages.json").string();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a test uses it.
    std::ofstream(stagesFile) << "{}";
  }
  fs::path dir;
  std::string stagesFile;
};

TEST_F(CommandLineTest, NoArgumentsMeansDefaults) {
  CommandLine cl = Parse({});
  // The optionals are tested for presence, not for their value, so even a stored 0 would fail
  // here.
  EXPECT_FALSE(cl.stage || cl.stagesFile || cl.dataDirectory || cl.language || cl.moves ||
               cl.exitOn || cl.maxSeconds || cl.screenshot);
  EXPECT_FALSE(cl.dev || cl.headless || cl.trace || cl.help || cl.fresh);
}

TEST_F(CommandLineTest, EveryOptionIsReadInBothForms) {
  const std::string data = (dir / "data").string();
  const std::string shot = (dir / "shot.png").string();
  // The whole list is parsed twice: first with `--stage 2-3-1` as two arguments, then with
  // `--stage=2-3-1` as one. The plain flags take no value and are the same in both rounds.
  for (bool inlineForm : {false, true}) {
    auto opt = [&](std::string name, std::string value) {
      return inlineForm ? std::vector<std::string>{name + "=" + value}
                        : std::vector<std::string>{name, value};
    };
    std::vector<std::string> args;
    // Some values come back changed or split: `JA` is read as `ja`, and the moves may be parted by
    // a comma, one space or several.
    for (auto part :
         {opt("--stage", "2-3-1"), opt("--stages", stagesFile), opt("--data-dir", data),
          opt("--lang", "JA"), opt("--moves", "+x -x,+z  -z undo retry wait:0.5"),
          opt("--exit-on", "GameOver"), opt("--max-seconds", "2.5"), opt("--screenshot", shot)}) {
      args.insert(args.end(), part.begin(), part.end());
    }
    args.insert(args.end(), {"--dev", "--trace", "--fresh"});
    CommandLine cl = Parse(args);
    // Stops the test if the stage is absent, since the next line dereferences it.
    ASSERT_TRUE(cl.stage);
    EXPECT_EQ(*cl.stage, (StageOption{2, 3, 1}));
    EXPECT_EQ(cl.stagesFile, fs::path(stagesFile));
    EXPECT_EQ(cl.dataDirectory, fs::path(data));
    EXPECT_EQ(cl.language, "ja");
    using K = MoveToken::Kind;
    // Steps, undo and retry carry 0 as their number; only `wait:0.5` brings one of its own.
    const std::vector<MoveToken> moves{{K::XPlus, 0}, {K::XMinus, 0}, {K::ZPlus, 0}, {K::ZMinus, 0},
                                       {K::Undo, 0},  {K::Retry, 0},  {K::Wait, 0.5}};
    EXPECT_EQ(cl.moves, moves);
    EXPECT_EQ(cl.exitOn, ExitEvent::GameOver);
    EXPECT_EQ(cl.maxSeconds, 2.5);
    EXPECT_EQ(cl.screenshot, fs::path(shot));
    EXPECT_TRUE(cl.dev);
    EXPECT_TRUE(cl.trace);
    EXPECT_TRUE(cl.fresh);
    // Headless cannot join this list: together with --screenshot it is refused, as a case further
    // down checks.
    EXPECT_FALSE(cl.headless);
  }
}

TEST_F(CommandLineTest, GoodValues) {
  // A third number that is left out reads as 0, so `1-5` gives the same as `1-5-0`.
  EXPECT_EQ(Parse({"--stage", "1-5"}).stage, (StageOption{1, 5, 0}));
  EXPECT_EQ(Parse({"--stage", "12-34-0"}).stage, (StageOption{12, 34, 0}));
  EXPECT_EQ(Parse({"--exit-on", "Cleared"}).exitOn, ExitEvent::Cleared);
  EXPECT_EQ(Parse({"--exit-on", "Idle"}).exitOn, ExitEvent::Idle);
  EXPECT_EQ(Parse({"--lang", "en"}).language, "en");
  EXPECT_EQ(Parse({"--max-seconds", "3"}).maxSeconds, 3.0);
  // The digit before the point may be left out.
  EXPECT_EQ(Parse({"--max-seconds", ".25"}).maxSeconds, 0.25);
  EXPECT_EQ(Parse({"--moves", "wait:2"}).moves,
            (std::vector<MoveToken>{{MoveToken::Kind::Wait, 2.0}}));
  // A move starting with a dash is a value, not an option.
  EXPECT_EQ(Parse({"--moves", "-x"}).moves, (std::vector<MoveToken>{{MoveToken::Kind::XMinus, 0}}));
  EXPECT_TRUE(Parse({"--headless", "--max-seconds", "1"}).headless);
  EXPECT_TRUE(Parse({"--help"}).help);
  EXPECT_TRUE(Parse({"--version"}).version);
  // A later value wins.
  EXPECT_EQ(Parse({"--lang", "ja", "--lang", "en"}).language, "en");
  EXPECT_EQ(Parse({"--dev", "--scene", "Kit"}).scene, "Kit");
  // --scene needs --dev, but the two may come in either order. Game takes a stage along, while
  // Select with a stage is among the refused cases.
  EXPECT_EQ(Parse({"--scene=Game", "--stage", "2-1", "--dev"}).scene, "Game");
}

TEST_F(CommandLineTest, ScriptTokensKeepTheirOrderAndTheirNumbers) {
  using K = ScriptToken::Kind;
  CommandLineResult r = ParseCommandLine(
      {"--script",
       "+x undo  key:return tap:540,960.5 drag:900,960,180,960,0.3 wait:7 wheel:540,700,-2.5"});
  ASSERT_TRUE(r.options && r.options->script) << r.error;
  const std::vector<ScriptToken>& t = *r.options->script;
  // Two moves, a key, a tap, a drag, a wait and a wheel make seven; the double space after `undo`
  // adds no empty token. This has to be an ASSERT, as the lines below index up to 6.
  ASSERT_EQ(t.size(), 7u);
  EXPECT_EQ(t[0].kind, K::Move);
  EXPECT_EQ(t[0].move.kind, MoveToken::Kind::XPlus);
  EXPECT_EQ(t[1].move.kind, MoveToken::Kind::Undo);
  EXPECT_EQ(t[2].kind, K::Key);
  EXPECT_EQ(t[2].keyName, "return");
  EXPECT_EQ(t[3].kind, K::Tap);
  EXPECT_FLOAT_EQ(t[3].fromX, 540.0f);
  EXPECT_FLOAT_EQ(t[3].fromY, 960.5f);
  EXPECT_EQ(t[4].kind, K::Drag);
  // A drag gives its start x and y, its end x and y and then the seconds, so the third number,
  // 180, is `toX`.
  EXPECT_FLOAT_EQ(t[4].toX, 180.0f);
  EXPECT_DOUBLE_EQ(t[4].seconds, 0.3);
  // In a script a wait is a token kind of its own, with its time in `seconds`; in --moves it is a
  // kind of move.
  EXPECT_EQ(t[5].kind, K::Wait);
  EXPECT_DOUBLE_EQ(t[5].seconds, 7.0);
  EXPECT_EQ(t[6].kind, K::Wheel);
  EXPECT_FLOAT_EQ(t[6].fromY, 700.0f);
  // The wheel's last number may be negative, whereas a negative coordinate, as in `wheel:1,-2,3`,
  // is refused.
  EXPECT_FLOAT_EQ(t[6].notches, -2.5f);
}

TEST_F(CommandLineTest, BadCommandLinesSayWhatIsWrongInOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  const std::string missingFile = (dir / "missing.json").string();
  // A named pipe exists but is no regular file, and opening one to read can block until something
  // writes to it, so it has to be told apart by its type.
  const std::string fifo = (dir / "stages.fifo").string();
  ::mkfifo(fifo.c_str(), 0600);
  // Each case pairs arguments with a text its error must contain. Many are near misses of good
  // values: `2-0` fails although a third number may be 0, `1e3` fails as a wait although plain
  // decimals pass, and `cleared` fails because event names keep their capitals. `--stage --dev` is
  // refused, while `--moves -x` is accepted. Control and invalid bytes must show up escaped: the
  // line break in `ja\nen` appears as the four characters \x0a, which also keeps the message on
  // one line.
  const std::vector<Case> cases = {
      {{"--bogus"}, "--bogus"},
      {{"--bogus=1"}, "--bogus"},
      {{"-x"}, "-x"},
      {{"stray"}, "stray"},
      {{"--stage"}, "--stage"},
      {{"--stage", "--dev"}, "--stage"},
      {{"--stage", "2"}, "--stage"},
      {{"--stage", "2-"}, "--stage"},
      {{"--stage", "a-1"}, "a-1"},
      {{"--stage", "2-3-A"}, "2-3-A"},
      {{"--stage", "2-3-1-4"}, "2-3-1-4"},
      {{"--stage", "-2-3"}, "--stage"},
      {{"--stage", "0-3"}, "0-3"},
      {{"--stage", "2-0"}, "2-0"},
      {{"--stage", "99999999999-1"}, "--stage"},
      {{"--stage", " 2-3"}, "--stage"},
      {{"--stages", missingFile}, missingFile},
      {{"--stages", dir.string()}, "is a folder, not a catalogue file"},
      {{"--stages", fifo}, "is not a regular file"},
      {{"--data-dir", stagesFile}, "--data-dir"},
      {{"--data-dir="}, "--data-dir"},
      {{"--lang", "fr"}, "fr"},
      {{"--lang"}, "--lang"},
      {{"--moves", "+y"}, "+y"},
      {{"--moves", "+x wait:"}, "wait:"},
      {{"--moves", "wait:-1"}, "wait:-1"},
      {{"--moves", "wait:1e3"}, "wait:1e3"},
      {{"--moves", "  "}, "--moves"},
      {{"--exit-on", "cleared"}, "cleared"},
      {{"--exit-on", "Win"}, "Win"},
      {{"--max-seconds", "0"}, "--max-seconds"},
      {{"--max-seconds", "-1"}, "--max-seconds"},
      {{"--max-seconds", "abc"}, "abc"},
      {{"--max-seconds", "inf"}, "inf"},
      {{"--max-seconds", "1.2.3"}, "1.2.3"},
      {{"--max-seconds", "2s"}, "2s"},
      {{"--screenshot", (dir / "no-such-folder" / "x.png").string()}, "no-such-folder"},
      {{"--screenshot", dir.string()}, "--screenshot"},
      {{"--dev=yes"}, "--dev"},
      {{"--headless", "--screenshot", (dir / "x.png").string()}, "--headless"},
      {{"--lang", "ja\nen"}, "\\x0a"},
      {{"--script", "+y"}, "+y"},
      {{"--script", "tap:1"}, "tap:1"},
      {{"--script", "tap:1,-2"}, "tap:1,-2"},
      {{"--script", "drag:1,2,3,4"}, "drag:1,2,3,4"},
      {{"--script", "wheel:1,2"}, "wheel:1,2"},
      {{"--script", "wheel:1,-2,3"}, "wheel:1,-2,3"},
      {{"--script", "key:"}, "key:"},
      {{"--script", "wait:soon"}, "wait:soon"},
      {{"--script", "  "}, "--script"},
      {{"--moves", "+x", "--script", "+x"}, "--moves and --script"},
      {{"--lang", "\xff\xfe"}, "\\xff\\xfe"},
      {{"--scene", "Kit"}, "--dev"},
      {{"--dev", "--scene", "kit"}, "kit"},
      {{"--dev", "--scene"}, "--scene"},
      {{"--dev", "--scene", "Select", "--stage", "1-1"}, "--stage"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (auto& a : c.args) shown += "[" + a + "]";
    // The cases share the same checks, so a failure has to name its arguments. The brackets make
    // blanks visible, as in `[--moves][  ]`.
    SCOPED_TRACE(shown);
    CommandLineResult r = ParseCommandLine(c.args);
    // EXPECT, not ASSERT, lets the remaining cases run after one has failed.
    EXPECT_FALSE(r.options.has_value());
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}

TEST_F(CommandLineTest, HelpListsEveryOption) {
  const std::string usage = CommandLineUsage();
  for (const char* name : {"--stage", "--stages", "--data-dir", "--fresh", "--dev", "--lang",
                           "--headless", "--moves", "--script", "--trace", "--exit-on",
                           "--max-seconds", "--screenshot", "--scene", "--version", "--help"}) {
    // The blank after the name matters: without it `--stage` would also be found in the line for
    // `--stages`.
    EXPECT_NE(usage.find(std::string("  ") + name + " "), std::string::npos) << name;
  }
}

TEST_F(CommandLineTest, ApplyingSetsDataFolderLanguageAndDevelopmentMode) {
  const fs::path data = dir / "applied-data";
  ApplyCommandLine(Parse({"--data-dir", data.string(), "--lang", "ja", "--dev"}));
  EXPECT_EQ(DataDirectory(), data);
  // Applying must leave the folder in place, not just remember its path.
  EXPECT_TRUE(fs::is_directory(data));
  EXPECT_EQ(SystemLanguage(), "ja");
  EXPECT_TRUE(IsDevelopmentMode());
  // The language and the mode are held outside the fixture and would outlast this test, so both
  // are put back for the tests that run after it in the same process.
  SetSystemLanguageOverride(std::nullopt);
  SetDevelopmentMode(false);
}

}  // namespace
}  // namespace tw

#include "engine/platform/background_file_writer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "support/temp_dir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Holds the writer's thread just before the rename of each save until the test opens it,
// and counts the saves that got there.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  int reached = 0;
  bool open = true;
};
Gate gate;

void AtTheRename() {
  std::unique_lock lock(gate.mutex);
  ++gate.reached;
  gate.changed.notify_all();
  gate.changed.wait(lock, [] { return gate.open; });
}

void SetGate(bool open) {
  {
    const std::lock_guard lock(gate.mutex);
    gate.open = open;
  }
  gate.changed.notify_all();
}

void WaitUntilReached(int saves) {
  std::unique_lock lock(gate.mutex);
  gate.changed.wait(lock, [saves] { return gate.reached >= saves; });
}

int Reached() {
  const std::lock_guard lock(gate.mutex);
  return gate.reached;
}

std::optional<std::string> Contents(const fs::path& p) {
  if (!fs::exists(p)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class BackgroundFileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::MakeTempDir("tw-background-writer");
    file = dir / "record.json";
    gate.reached = 0;
    gate.open = true;
    detail::preferenceStoreBeforeRename = AtTheRename;
  }
  void TearDown() override {
    SetGate(true);
    detail::preferenceStoreBeforeRename = nullptr;
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  fs::path dir;
  fs::path file;
};

// What is asked while a save is being written: only the newest of it follows, and nothing
// older lands after it, a remove included. Ended by a Flush or by the writer's end (quitting).
TEST_F(BackgroundFileWriterTest, WhileASaveIsWrittenOnlyTheNewestRequestFollowsIt) {
  struct Request {
    // Nothing: a remove.
    std::optional<std::string> text;
  };
  enum class End { Flush, Destroy };
  struct Case {
    const char* name;
    std::vector<Request> during;
    End end;
    // The file once the writer is done; nothing for none.
    std::optional<std::string> leaves;
    // Saves carried out, the first included.
    int saves;
  };
  const Case cases[] = {
      {.name = "three saves: the last",
       .during = {{"two"}, {"three"}, {"four"}},
       .end = End::Flush,
       .leaves = "four",
       .saves = 2},
      {.name = "a remove is not overtaken by the save before it",
       .during = {{std::nullopt}},
       .end = End::Flush,
       .leaves = std::nullopt,
       .saves = 1},
      {.name = "a save after a remove",
       .during = {{std::nullopt}, {"five"}},
       .end = End::Flush,
       .leaves = "five",
       .saves = 2},
      {.name = "a remove after saves",
       .during = {{"two"}, {std::nullopt}},
       .end = End::Flush,
       .leaves = std::nullopt,
       .saves = 1},
      {.name = "quitting writes what waits",
       .during = {{"last"}},
       .end = End::Destroy,
       .leaves = "last",
       .saves = 2},
      {.name = "quitting removes when that waits",
       .during = {{"two"}, {std::nullopt}},
       .end = End::Destroy,
       .leaves = std::nullopt,
       .saves = 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gate.reached = 0;
    std::error_code ec;
    fs::remove(file, ec);
    auto writer = std::make_unique<BackgroundFileWriter>(file, 64);
    SetGate(false);
    writer->Replace("one");
    WaitUntilReached(1);
    for (const Request& r : c.during) {
      if (r.text) {
        writer->Replace(*r.text);
      } else {
        writer->Remove();
      }
    }
    SetGate(true);
    if (c.end == End::Flush) {
      writer->Flush();
    } else {
      writer.reset();
    }
    EXPECT_EQ(Contents(file), c.leaves);
    EXPECT_EQ(Reached(), c.saves);
    if (writer) {
      std::string error;
      EXPECT_FALSE(writer->TakeFailure(error)) << error;
    }
    writer.reset();
    const auto files = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
    EXPECT_EQ(files, c.leaves ? 1 : 0) << "a temporary file was left behind";
  }
}

// A request the disk refuses is told once, by name, and leaves the file as it was; the next
// one that can be done is.
TEST_F(BackgroundFileWriterTest, AFailedRequestIsToldOnceAndTheNextGoesThrough) {
  struct Case {
    const char* name;
    bool remove;
    const char* says;
  };
  const Case cases[] = {
      {.name = "a save over a folder", .remove = false, .says = "cannot replace "},
      {.name = "a remove of a folder that holds something",
       .remove = true,
       .says = "cannot delete "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(file / "in the way");
    BackgroundFileWriter writer(file, 64);
    if (c.remove) {
      writer.Remove();
    } else {
      writer.Replace("blocked");
    }
    writer.Flush();
    std::string error;
    ASSERT_TRUE(writer.TakeFailure(error));
    EXPECT_NE(error.find(c.says + file.string()), std::string::npos) << error;
    EXPECT_FALSE(writer.TakeFailure(error)) << "told twice";
    EXPECT_TRUE(fs::exists(file / "in the way"));

    fs::remove_all(file);
    writer.Replace("through");
    writer.Flush();
    EXPECT_FALSE(writer.TakeFailure(error)) << error;
    EXPECT_EQ(Contents(file), "through");
    fs::remove(file);
  }
}

}  // namespace
}  // namespace tw

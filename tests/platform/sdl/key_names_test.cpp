#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/input/key_names.h"
#include "engine/platform/platform.h"
#include "platform/sdl/sdl_platform.h"

namespace tw {
namespace {

// A key named on a command line means the same with a window (SDL's names) and without one.
TEST(KeyNamesTest, EveryKeyTheGameReadsIsFoundByItsNameInAnyCaseWithAndWithoutAWindow) {
  NullPlatform headless;
  auto windowed = std::make_unique<SdlPlatform>();
  for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
    const Key key = static_cast<Key>(i);
    std::string name = KeyName(key);
    SCOPED_TRACE(name);
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& asked : {name, lower}) {
      EXPECT_EQ(headless.KeyFromName(asked), key);
      EXPECT_EQ(windowed->KeyFromName(asked), key);
    }
  }
  for (const char* unknown : {"q", "F13", "", "Return "}) {
    SCOPED_TRACE(unknown);
    EXPECT_EQ(headless.KeyFromName(unknown), std::nullopt);
    EXPECT_EQ(windowed->KeyFromName(unknown), std::nullopt);
  }
}

}  // namespace
}  // namespace tw

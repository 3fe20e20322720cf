/*
 * Checks that a failed guard returns false and logs one error with the joined message and its
 * source position, while one that holds logs nothing.
 */
#include "engine/core/require.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

namespace tw {
namespace {

TEST(RequireTest, AFailedGuardLogsTheMessageAndWhereItSits) {
  LogCapture log;
  const int* missing = nullptr;
  // The guard must stay on the line directly below, since its position is what the log is compared
  // with.
  const int line = __LINE__ + 1;
  EXPECT_FALSE(Require(missing, "Textが見つかりません: ", "Header"));
  ASSERT_EQ(log.Entries().size(), 1u);
  const LogEntry& entry = log.Entries().front();
  EXPECT_EQ(entry.level, LogLevel::Error);
  EXPECT_EQ(entry.message, "Textが見つかりません: Header");
  const std::string place = "require_test.cpp:" + std::to_string(line);
  EXPECT_EQ(entry.where.substr(entry.where.size() - place.size()), place) << entry.where;
}

TEST(RequireTest, AGuardThatHoldsSaysNothing) {
  LogCapture log;
  const int value = 1;
  EXPECT_TRUE(Require(&value, "never shown"));
  EXPECT_TRUE(Require(true, "never shown"));
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace tw

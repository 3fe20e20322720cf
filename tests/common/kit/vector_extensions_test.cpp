/*
 * Pins down how RoundToInt turns floats, doubles and glm vectors into ints: to the nearest
 * integer, exact halves to the even neighbour, and NaN, infinities and values too large for an int
 * to INT_MIN. The last test changes the rounding mode to show that the result does not depend on
 * it.
 */
#include "common/kit/vector_extensions.h"

#include <cfenv>
#include <climits>
#include <limits>

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(VectorExtensionsTest, RoundsHalvesToEvenAfterWideningToDouble) {
  struct Case {
    float in;
    int out;
  };
  // Floats next to a tie show why adding 0.5 in float will not do: 0.49999997f + 0.5f rounds up to
  // 1.0f, yet the expected result is 0.
  const Case cases[] = {
      {0.5f, 0},         {1.5f, 2},          {2.5f, 2},        {-0.5f, 0},
      {-1.5f, -2},       {-2.5f, -2},        {0.49999997f, 0}, {0.9999999f, 1},
      {-1.0000001f, -1}, {2.9999998f, 3},    {-0.0000001f, 0}, {7.5f, 8},
      {3.4999998f, 3},   {1e9f, 1000000000}, {-3.5f, -4},      {0.0f, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VectorExtensions::RoundToInt(glm::vec2(c.in, -c.in)), glm::ivec2(c.out, -c.out))
        << c.in;
  }
}

TEST(VectorExtensionsTest, RoundsEachComponentOfAPosition) {
  EXPECT_EQ(VectorExtensions::RoundToInt(glm::vec3(0.5f, 1.5f, -2.5f)), glm::ivec3(0, 2, -2));
  EXPECT_EQ(VectorExtensions::RoundToInt(glm::vec3(2.9999998f, -0.0000001f, 7.5f)),
            glm::ivec3(3, 0, 8));
}

TEST(VectorExtensionsTest, UnrepresentableValuesGiveTheSmallestInt) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(VectorExtensions::RoundToInt(glm::vec3(inf, -inf, std::nanf(""))),
            glm::ivec3(INT_MIN, INT_MIN, INT_MIN));
  EXPECT_EQ(VectorExtensions::RoundToInt(3e9), INT_MIN);
  EXPECT_EQ(VectorExtensions::RoundToInt(-2147483648.0), INT_MIN);
  EXPECT_EQ(VectorExtensions::RoundToInt(2147483647.0), INT_MAX);
}

TEST(VectorExtensionsTest, TiesStayEvenWhateverRoundingModeTheCallerSet) {
  const int before = std::fegetround();
  // Under this mode a plain std::nearbyint would give 1, 2 and -1 here.
  std::fesetround(FE_UPWARD);
  EXPECT_EQ(VectorExtensions::RoundToInt(glm::vec3(0.5f, 1.2f, -1.5f)), glm::ivec3(0, 1, -2));
  EXPECT_EQ(std::fegetround(), FE_UPWARD);
  // The mode would outlive the test, so it is put back.
  std::fesetround(before);
}

}  // namespace
}  // namespace tw

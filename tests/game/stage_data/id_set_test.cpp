/*
 * Pins the conversions of a stage identifier to and from a packed integer and to and from text,
 * along with its neighbours, equality and hash. The two text directions are not inverses: writing
 * turns the sub-stage into a letter, while parsing accepts numbers only. Packing is reversible
 * only while the stage and sub-stage numbers fit their decimal places.
 */
#include "game/stage_data/id_set.h"

#include <climits>
#include <optional>
#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(IdSetTest, PackedIntegerRoundTripsAndTruncatesTowardZero) {
  struct Case {
    IdSet id;
    int packed;
  };
  // 3 * 1000 + 12 * 10 + 1 gives 3121. Unpacking -123 relies on division toward zero: the group is
  // 0, the remainder -123 splits into stage -12 and sub-stage -3.
  const Case cases[] = {
      {{3, 12, 1}, 3121},   {{0, 0, 0}, 0},       {{1, 1, 0}, 1010},
      {{0, -12, -3}, -123}, {{12, 99, 9}, 12999},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.id.ToInt(), c.packed) << c.id.ToString();
    EXPECT_EQ(IdSet::ToIdSet(c.packed), c.id) << c.packed;
  }
}

TEST(IdSetTest, PackingOutsideTheRangesIsLossy) {
  // A sub-stage of 12 spills into the stage digits: 1000 + 30 + 12 = 1042, which is also 1000 + 40
  // + 2.
  EXPECT_EQ((IdSet{1, 3, 12}).ToInt(), (IdSet{1, 4, 2}).ToInt());
  EXPECT_EQ(IdSet::ToIdSet((IdSet{1, 3, 12}).ToInt()), (IdSet{1, 4, 2}));
}

TEST(IdSetTest, PackingHugeNumbersWrapsInsteadOfOverflowing) {
  // Only checks that the arithmetic is defined (the sanitizer would stop here otherwise).
  const IdSet huge{INT_MAX, INT_MAX, INT_MAX};
  EXPECT_EQ(huge.ToInt(), huge.ToInt());
  // The smallest integer must unpack too; its group is -2147483.
  EXPECT_EQ(IdSet::ToIdSet(INT_MIN).groupId, INT_MIN / 1000);
}

TEST(IdSetTest, TextFormWritesTheSubStageAsALetter) {
  struct Case {
    IdSet id;
    std::string text;
  };
  // Sub-stage 0 is left out, 1 to 3 become A to C, and every other value tried, negative ones
  // included, becomes X. Several identifiers therefore share one text.
  const Case cases[] = {
      {{1, 5, 0}, "1-5"},    {{1, 5, 1}, "1-5-A"}, {{2, 3, 2}, "2-3-B"},
      {{1, 5, 3}, "1-5-C"},  {{1, 5, 7}, "1-5-X"}, {{1, 5, 4}, "1-5-X"},
      {{1, 5, -1}, "1-5-X"}, {{10, 0, 0}, "10-0"}, {{-1, -2, 0}, "-1--2"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.id.ToString(), c.text);
}

TEST(IdSetTest, ParsingReadsNumbersOnly) {
  struct Case {
    std::string text;
    std::optional<IdSet> expected;
  };
  // Pieces are split at '-', so a leading minus makes an empty first piece and is refused. Blanks
  // around a number are allowed, inside it they are not, and a fourth piece is ignored.
  const Case cases[] = {
      {"4-10", IdSet{4, 10, 0}},
      {"4-10-2-9", IdSet{4, 10, 2}},
      {"1-2-1", IdSet{1, 2, 1}},
      {" 1 - 2 ", IdSet{1, 2, 0}},
      {"\t3-\n4", IdSet{3, 4, 0}},
      {"+1-+2", IdSet{1, 2, 0}},
      {"1-2-", std::nullopt},  // empty third piece
      {"1--2", std::nullopt},
      {"4", std::nullopt},
      {"", std::nullopt},
      {"a-1", std::nullopt},
      {"4-10-B", std::nullopt},
      {"1-2-A", std::nullopt},
      {"1.5-2", std::nullopt},
      {"1 2-3", std::nullopt},
      {"-1-2", std::nullopt},
      {"99999999999-1", std::nullopt},  // beyond 32 bits
      {"2147483647-1", IdSet{2147483647, 1, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(IdSet::ToIdSet(c.text), c.expected) << '"' << c.text << '"';
}

TEST(IdSetTest, NavigationMakesNewIdentifiersWithoutChecks) {
  const IdSet id{1, 4, 2};
  // Moving to another stage resets the sub-stage to 0, while the sub-stage moves keep the stage.
  EXPECT_EQ(id.GetNext(), (IdSet{1, 5, 0}));
  EXPECT_EQ(id.GetPrev(), (IdSet{1, 3, 0}));
  EXPECT_EQ(id.GetSubNext(), (IdSet{1, 4, 3}));
  EXPECT_EQ(id.GetSubPrev(), (IdSet{1, 4, 1}));
  EXPECT_EQ(id, (IdSet{1, 4, 2}));  // receiver unchanged
  // Nothing stops at the lower end: stage 0 and sub-stage -1 come back as they are, so a caller
  // has to check that the result exists.
  EXPECT_EQ((IdSet{1, 1, 0}).GetPrev(), (IdSet{1, 0, 0}));
  EXPECT_EQ((IdSet{1, 1, 0}).GetSubPrev(), (IdSet{1, 1, -1}));
  EXPECT_EQ(IdSet::First(), (IdSet{1, 1, 0}));
}

TEST(IdSetTest, EqualFieldsAreEqualAndHashEqually) {
  const IdSet a{2, 3, 1};
  const IdSet b{2, 3, 1};
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<IdSet>{}(a), std::hash<IdSet>{}(b));
  EXPECT_NE(a, (IdSet{2, 3, 0}));
  EXPECT_NE(std::optional<IdSet>(a), std::optional<IdSet>());
  // Of four elements a and b collapse into one. The other two hold the same numbers in different
  // fields and must stay distinct.
  std::unordered_set<IdSet> set{a, b, {3, 2, 1}, {1, 2, 3}};
  EXPECT_EQ(set.size(), 3u);
}

}  // namespace
}  // namespace tw

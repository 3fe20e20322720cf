/*
 * Checks the lookups and ordering rules over a small catalogue of two stage groups: play order,
 * recommendation of the next stage, what a stage unlocks, what precedes it, and updates by id. An
 * id reads group, stage, sub-stage, with sub-stage 0 marking a main stage. The fixture builds the
 * catalogue out of order on purpose, so results that follow play order can be told from those that
 * follow list order. Recommendation also depends on the static list of cleared stages, which its
 * test refills for each case.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/stage_data/stage_data_holder.h"
#include "support/game_fixture.h"

namespace tw {
namespace {

class StageCatalogueTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const std::vector<std::string> floor = {"#P"};
    // Group 2 first, group 1's stages out of order: the play order must not depend on it.
    catalogue = Catalogue({
        {{2, 2, 0}, floor},
        {{2, 1, 0}, floor},
        {{1, 2, 0}, floor},
        {{1, 1, 0}, floor},
        {{1, 3, 0}, floor},
        {{1, 2, 1}, floor},
        {{1, 1, 1}, floor},
        {{1, 2, 2}, floor},
    });
  }
  StageDataHolder& Stages() { return *catalogue.stages; }

  StageCatalogue catalogue;
};

// Gives a braced list its type, and its parentheses keep the commas of the list from splitting the
// arguments of the EXPECT macros.
std::vector<IdSet> Ids(std::initializer_list<IdSet> ids) {
  return ids;
}

TEST_F(StageCatalogueTest, AllIdSetsAreInPlayOrder) {
  EXPECT_EQ(Stages().GetAllIdSets(), Ids({{1, 1, 0},
                                          {1, 1, 1},
                                          {1, 2, 0},
                                          {1, 2, 1},
                                          {1, 2, 2},
                                          {1, 3, 0},
                                          {2, 1, 0},
                                          {2, 2, 0}}));
}

TEST_F(StageCatalogueTest, LookupsFindTheAuthoredEntriesOrNothing) {
  // The sub-stage must be matched as well: 1-2-0, 1-2-1 and 1-2-2 are all in the list, and only
  // the middle one is right. The colour entry attached to it has to carry the same id.
  const StageData* found = Stages().GetStageData({1, 2, 1});
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->idSet, (IdSet{1, 2, 1}));
  ASSERT_NE(found->ColorData, nullptr);
  EXPECT_EQ(found->ColorData->idSet, (IdSet{1, 2, 1}));
  EXPECT_FLOAT_EQ(found->ColorData->BgTopColor.r, 0.2f);

  EXPECT_EQ(Stages().GetStageData({1, 4, 0}), nullptr) << "group exists, stage does not";
  EXPECT_EQ(Stages().GetStageData({3, 1, 0}), nullptr) << "no such group";
  EXPECT_EQ(Stages().GetGroup(3), nullptr);
  ASSERT_NE(Stages().GetGroup(2), nullptr);
  EXPECT_EQ(Stages().GetGroup(2)->IdSets(), Ids({{2, 2, 0}, {2, 1, 0}})) << "list order";

  EXPECT_EQ(catalogue.colors->GetStageColorData({1, 4, 0}), nullptr);
  ASSERT_NE(catalogue.colors->GetDefaultColorData(2), nullptr);
  // The group's default is 2-2-0, the entry listed first in SetUp, not the lowest stage number
  // 2-1-0. Reordering the list there changes this result.
  EXPECT_EQ(catalogue.colors->GetDefaultColorData(2)->idSet, (IdSet{2, 2, 0}));
  EXPECT_EQ(catalogue.colors->GetDefaultColorData(5), nullptr);
}

TEST_F(StageCatalogueTest, StageWithoutColourSetGetsNone) {
  // The colour group for group 1 exists but is empty, so the stage itself is still found and only
  // its colour pointer stays null.
  StageColorDataGroup group{1, {}};
  StageDataHolder holder(Stages().StageDataGroups(),
                         std::make_shared<StageColorDataHolder>(std::vector{group}));
  const StageData* found = holder.GetStageData({1, 1, 0});
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->ColorData, nullptr);
}

TEST_F(StageCatalogueTest, RecommendationFollowsMainStagesThenSubStages) {
  struct Case {
    const char* name;
    std::vector<IdSet> cleared;
    std::optional<int> group;
    IdSet expected;
  };
  // With a group given, only that group's stages are candidates; with nullopt, the main stages of
  // both groups come before any sub-stage. Sub-stages go by sub-stage number first: 1-1-1 and
  // 1-2-1 come before 1-2-2.
  const std::vector<Case> cases = {
      {"nothing cleared", {}, std::nullopt, {1, 1, 0}},
      {"first cleared", {{1, 1, 0}}, std::nullopt, {1, 2, 0}},
      {"main stages of group 1 before its sub-stages",
       {{1, 1, 0}, {1, 2, 0}},
       std::nullopt,
       {1, 3, 0}},
      {"group 1's mains cleared, all groups: group 2's main stage comes first",
       {{1, 1, 0}, {1, 2, 0}, {1, 3, 0}},
       std::nullopt,
       {2, 1, 0}},
      {"group 1's mains cleared, group 1: its first sub-stage",
       {{1, 1, 0}, {1, 2, 0}, {1, 3, 0}},
       1,
       {1, 1, 1}},
      {"second sub-stages after every first sub-stage",
       {{1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {1, 1, 1}, {1, 2, 1}},
       1,
       {1, 2, 2}},
      {"everything of group 1 cleared: its first stage again",
       {{1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {1, 1, 1}, {1, 2, 1}, {1, 2, 2}},
       1,
       {1, 1, 0}},
      {"group 2 alone", {}, 2, {2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cleared list is static, so without this the ids of the previous case would count in the
    // next one.
    ClearedStageIdList::Clear();
    for (const IdSet& id : c.cleared) ClearedStageIdList::Add(id);
    EXPECT_EQ(Stages().GetRecommendIdSet(c.group), c.expected);
  }
}

TEST_F(StageCatalogueTest, UnlocksAndPredecessors) {
  struct Case {
    IdSet id;
    std::vector<IdSet> unlocks;
    std::optional<IdSet> before;
  };
  const std::vector<Case> cases = {
      // The next main stage comes before the first sub-stage.
      {{1, 2, 0}, {{1, 3, 0}, {1, 2, 1}}, IdSet{1, 1, 0}},
      // A sub-stage never unlocks a main stage.
      {{1, 2, 1}, {{1, 2, 2}}, IdSet{1, 2, 0}},
      {{1, 2, 2}, {}, IdSet{1, 2, 1}},
      {{1, 1, 0}, {{1, 2, 0}, {1, 1, 1}}, std::nullopt},
      // The last stage of a group unlocks nothing, not even the next group's first.
      {{1, 3, 0}, {}, IdSet{1, 2, 0}},
      {{2, 1, 0}, {{2, 2, 0}}, std::nullopt},
      {{9, 1, 0}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id.ToString());
    EXPECT_EQ(Stages().GetUnlockableIdSets(c.id), c.unlocks);
    // Group 9 does not exist, so the group pointer is null there and the predecessor is taken as
    // none instead of being asked for.
    const StageDataGroup* group = Stages().GetGroup(c.id.groupId);
    const StageData* before = group ? group->BeforeStageData(c.id) : nullptr;
    // Turns the pointer into an optional id, so that "no predecessor" and a wrong predecessor are
    // both caught by one comparison.
    EXPECT_EQ(before ? std::optional(before->idSet) : std::nullopt, c.before);
  }
}

TEST_F(StageCatalogueTest, AuthoringUpdatesReplaceAppendOrReportTheGroup) {
  // The lookup hands out a const pointer, so a change is made on a copy and passed back; the id in
  // the copy decides which entry is replaced.
  StageData changed = *Stages().GetStageData({1, 3, 0});
  changed.CameraSize = 4;
  Stages().UpdateStageData(changed);
  EXPECT_FLOAT_EQ(Stages().GetStageData({1, 3, 0})->CameraSize, 4);

  // Same data under an id that group 1 lacks: the group exists, so the entry goes to the end of
  // its list.
  StageData added = changed;
  added.idSet = {1, 4, 0};
  Stages().UpdateStageData(added);
  EXPECT_EQ(Stages().GetGroup(1)->StageDataList().back().idSet, (IdSet{1, 4, 0}));

  // Capturing starts before the first update with an unknown group and also covers the colour
  // update at the end of the test.
  LogCapture log;
  // An unknown group is reported and not created, so this count must be the same after the update.
  const size_t groups = Stages().StageDataGroups().size();
  added.idSet = {7, 1, 0};
  Stages().UpdateStageData(added);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Groupが見つかりません: 7-1"));
  EXPECT_EQ(Stages().StageDataGroups().size(), groups);

  StageColorDataHolder colors(catalogue.colors->StageColorDataGroups());
  StageColorData c;
  c.idSet = {2, 1, 0};
  c.BgTopColor = {0, 0, 0, 1};
  colors.UpdateStageColorData(c);
  EXPECT_EQ(colors.GetStageColorData({2, 1, 0})->BgTopColor, glm::vec4(0, 0, 0, 1));
  c.idSet = {8, 1, 0};
  colors.UpdateStageColorData(c);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Groupが見つかりません: 8-1"));
}

}  // namespace
}  // namespace tw

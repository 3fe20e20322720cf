/*
 * Drives the real select scene by pointer, keys and gamepad actions, and checks the stage map's
 * buttons, links, focus and fades. Tests that need progress write it to the static records, then
 * open the scene with a target stage and, for some, the stages to unlock. The fixture's helpers
 * read what is on show from each button's child objects, while `chosenStages` and `views` log the
 * stages picked and the screens shown or hidden. The timed checks add up from the opening, so
 * changing one wait moves the later ones.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/kit/pad_actions.h"
#include "common/services/localization/localize_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/flow/game_quiter.h"
#include "game/stage/stage_manager.h"
#include "game/stage_data/best_move_count_record.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "select/stage_select_link_view.h"
#include "select/stage_select_view_factory.h"
#include "select/unlock_animator.h"
#include "select_fixture.h"

namespace tw {
namespace {

constexpr IdSet S1{1, 1, 0};
constexpr IdSet S2{1, 2, 0};
// The last number is 0 for a main stage and counts from 1 for its sub-stages, so this is the first
// one hanging from 1-2.
constexpr IdSet S2A{1, 2, 1};
constexpr IdSet S3{1, 3, 0};
constexpr IdSet S4{1, 4, 0};

class StageMapTest : public test::SelectTest {
 protected:
  bool Pressable(IdSet id) { return Item(id).GetButton()->IsInteractable(); }
  // A part that does not exist counts as not shown, just like one that is inactive itself or sits
  // under an inactive parent.
  bool Shows(IdSet id, const char* part) {
    Transform* t = Item(id).GetTransform().Find(part);
    return t && t->Object().ActiveInHierarchy();
  }
  bool TextShown(IdSet id) { return Shows(id, "StageIdText"); }
  bool Locked(IdSet id) { return Shows(id, "LockedBlock"); }
  bool Highlighted(IdSet id) { return Shows(id, "ShadowFrame"); }
  bool ClearedMark(IdSet id) { return Shows(id, "ClearedMark"); }
  bool AtParMark(IdSet id) { return Shows(id, "AtParMark"); }
  // The best move count under the stage number; empty when none shows.
  std::string Best(IdSet id) {
    Transform* t = Item(id).GetTransform().Find("BestMoveCountText");
    if (!t || !t->Object().ActiveInHierarchy()) return "";
    return t->Object().GetComponent<Text>()->GetText();
  }
  // The link into `id`, from the stage it hangs from.
  float LinkAlpha(IdSet id) {
    // A link is matched by its end point, which must equal the button's position exactly; this
    // works as long as no two buttons share a position.
    const glm::vec2 to = Item(id).ViewRect()->anchoredPosition;
    for (auto* link : MapView().Object().GetComponentsInChildren<StageSelectLinkView>()) {
      if (link->CachedArgument().ToPos == to) {
        return link->Object().GetComponent<UiImage>()->Alpha();
      }
    }
    ADD_FAILURE() << "no link into " << id.ToString();
    // No alpha is -1, so the caller's comparison fails too and cannot pass by chance.
    return -1;
  }
};

TEST_F(StageMapTest, EachButtonShowsTheLookOfItsProgress) {
  ClearedStageIdList::Add(S1);
  Open(Map(S2));
  Seconds(0.7);
  struct Case {
    IdSet id;
    bool pressable, text, locked, highlighted, cleared;
  };
  // With only 1-1 cleared, 1-2 is the one stage here that is open but uncleared, so it alone is
  // highlighted. 1-2-A and 1-3 wait for its clear and show the lock in place of their number.
  const Case cases[] = {
      {.id = S1,
       .pressable = true,
       .text = true,
       .locked = false,
       .highlighted = false,
       .cleared = true},
      {.id = S2,
       .pressable = true,
       .text = true,
       .locked = false,
       .highlighted = true,
       .cleared = false},
      {.id = S2A,
       .pressable = false,
       .text = false,
       .locked = true,
       .highlighted = false,
       .cleared = false},
      {.id = S3,
       .pressable = false,
       .text = false,
       .locked = true,
       .highlighted = false,
       .cleared = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id.ToString());
    EXPECT_EQ(Pressable(c.id), c.pressable);
    EXPECT_EQ(TextShown(c.id), c.text);
    EXPECT_EQ(Locked(c.id), c.locked);
    EXPECT_EQ(Highlighted(c.id), c.highlighted);
    EXPECT_EQ(ClearedMark(c.id), c.cleared);
  }
  // The first sub-stage hangs level with its main stage, on the right.
  const glm::vec2 main = Item(S2).ViewRect()->anchoredPosition;
  const glm::vec2 sub = Item(S2A).ViewRect()->anchoredPosition;
  EXPECT_FLOAT_EQ(sub.y, main.y);
  EXPECT_GT(sub.x, 0.0f);
  EXPECT_FLOAT_EQ(LinkAlpha(S2), 1.0f);
  EXPECT_FLOAT_EQ(LinkAlpha(S3), StageSelectLinkView::LOCKED_ALPHA);
}

TEST_F(StageMapTest, AStarMarksAClearedStageWhoseBestIsAtParAndTheBestShowsUnderItsNumber) {
  struct Case {
    IdSet id;
    bool cleared;
    std::optional<int> best;
    const char* shown;  // the best as the map shows it
    bool star;
  };
  // PAR is 3, as the first row's text shows. A best of 3 or 2 earns the star and 7 does not, so
  // the rule is at or under par.
  const Case cases[] = {
      {.id = S1, .cleared = true, .best = PAR, .shown = "Best 3", .star = true},
      {.id = S2, .cleared = true, .best = PAR - 1, .shown = "Best 2", .star = true},
      {.id = S2A, .cleared = true, .best = PAR + 4, .shown = "Best 7", .star = false},
      // Cleared before best counts were kept.
      {.id = S3, .cleared = true, .best = std::nullopt, .shown = "", .star = false},
      // A best without the clear (the record was cleared for debugging): the stage is not
      // shown as cleared, so neither is its best.
      {.id = S4, .cleared = false, .best = 2, .shown = "", .star = false},
  };
  for (const Case& c : cases) {
    if (c.cleared) ClearedStageIdList::Add(c.id);
    if (c.best) BestMoveCountRecord::Record(c.id, *c.best);
  }
  Open(Map(S1));
  Seconds(0.7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id.ToString());
    EXPECT_EQ(ClearedMark(c.id), c.cleared);
    EXPECT_EQ(Best(c.id), c.shown);
    EXPECT_EQ(AtParMark(c.id), c.star);
  }
  // The best follows the language.
  const LocalizeManager::Language was = LocalizeManager::CurrentLanguage().Value();
  LocalizeManager::SetLanguage(LocalizeManager::Language::Ja);
  // No frame runs after the switch, so the text must be up to date as soon as SetLanguage returns.
  EXPECT_EQ(Best(S2A), "最少 7手");
  // The language is held statically, not by the map, so it is put back here; a failed EXPECT_EQ
  // does not leave the test, so this line is still reached.
  LocalizeManager::SetLanguage(was);
}

TEST_F(StageMapTest,
       OnlyTheArgumentsStagesUnlockTogetherWithOneSoundAndArePressableAfterTheirUnlock) {
  ClearedStageIdList::Add(S1);
  ClearedStageIdList::Add(S2);
  // The stages in the list start out locked even though the clears above have already opened them;
  // the animation then lifts the lock.
  Open(Map(S3, {S3, S2A}));
  for (IdSet id : {S3, S2A}) {
    EXPECT_TRUE(Locked(id)) << id.ToString();
    EXPECT_FALSE(Pressable(id)) << id.ToString();
  }
  // Checks stand on both sides of each change: silence at 0.5 s, one sound for both stages by 0.7
  // s, dim links at 1.9 s, pressable buttons between 2.35 s and 2.45 s, full links by 2.75 s.
  Seconds(0.5);
  EXPECT_EQ(Played(SEClipName::UNLOCK), 0);
  Seconds(0.2);
  EXPECT_EQ(Played(SEClipName::UNLOCK), 1);
  // The links brighten from 2 s to 2.6 s.
  Seconds(1.2);
  EXPECT_FLOAT_EQ(LinkAlpha(S3), StageSelectLinkView::LOCKED_ALPHA);
  EXPECT_FALSE(Pressable(S3));
  Seconds(0.45);  // 2.35 s
  EXPECT_FALSE(Pressable(S3));
  EXPECT_FALSE(Pressable(S2A));
  Seconds(0.1);  // 2.45 s
  for (IdSet id : {S3, S2A}) {
    SCOPED_TRACE(id.ToString());
    EXPECT_TRUE(Pressable(id));
    EXPECT_TRUE(TextShown(id));
    EXPECT_TRUE(Highlighted(id));
    EXPECT_FALSE(Locked(id));
  }
  Seconds(0.3);
  EXPECT_FLOAT_EQ(LinkAlpha(S3), 1.0f);
  EXPECT_EQ(Played(SEClipName::UNLOCK), 1);
  // 1-4 was not in the list: still locked, never animated.
  EXPECT_TRUE(Locked(S4));
  EXPECT_FALSE(Pressable(S4));
}

TEST_F(StageMapTest, AClearOfTheGroupsLastStageShowsItsMapFromTheTop) {
  for (IdSet id : {S1, S2, S3}) ClearedStageIdList::Add(id);
  const SelectScene::Argument argument =
      GameQuiter::MakeClearArgument(S4, GameContent::Current()->stages.get());
  // 1-4 is the group's last stage, so the target 1-5 has no button; the map must cope with that by
  // starting from the top.
  ASSERT_EQ(argument.TargetIdSet, (IdSet{1, 5, 0}));
  ClearedStageIdList::Add(S4);
  Open(argument);
  auto* scroll = MapView().Object().GetComponentInChildren<ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
  // The keys start on the first stage.
  ASSERT_NE(MapView().FocusedItemView(), nullptr);
  EXPECT_EQ(MapView().FocusedItemView()->StageIdSet(), S1);
  EXPECT_TRUE(Pressable(S4));
  EXPECT_TRUE(ClearedMark(S4));
}

TEST_F(StageMapTest, ASubStageUnlockedByAClearAnimatesAndCanThenBePlayed) {
  ClearedStageIdList::Add(S1);
  const SelectScene::Argument argument =
      GameQuiter::MakeClearArgument(S2, GameContent::Current()->stages.get());
  // The comparison minds the order: the next main stage comes first, then the sub-stage of the one
  // just cleared.
  ASSERT_EQ(argument.UnlockIdSets, (std::vector<IdSet>{S3, S2A}));
  ClearedStageIdList::Add(S2);
  Open(argument);
  EXPECT_EQ(MapView().FocusedItemView()->StageIdSet(), S3);
  // Unlocking buttons become pressable only shortly before 2.5 s, so an earlier Return would find
  // 1-2-A still locked.
  Seconds(2.5);
  // Right from 1-3 reaches nothing; up to 1-2, then right to its sub-stage.
  Press(Key::Up);
  Press(Key::Right);
  ASSERT_EQ(MapView().FocusedItemView()->StageIdSet(), S2A);
  Press(Key::Return);
  EXPECT_EQ(chosenStages, (std::vector<IdSet>{S2A}));
  ASSERT_GE(FramesUntil([this] { return ActiveSceneName() == "Game"; }, 120), 0);
  // The scene becomes active before its stage is set, hence a second, short wait. FramesUntil
  // gives -1 when it runs out, so 0 or more means it was reached.
  ASSERT_GE(FramesUntil([] { return StageManager::PlayingStageIdSet().has_value(); }, 10), 0);
  EXPECT_EQ(StageManager::PlayingStageIdSet(), S2A);
}

TEST_F(StageMapTest, TwoQuickTapsOnAStageStartOneLoadAfterTheMapHasFaded) {
  Open(Map(S1));
  Seconds(0.7);
  TapOn(*Item(S1).GetButton());
  // The second tap falls 0.2 s into the 0.64 s fade, when the first choice is already made but the
  // select scene is still active.
  Seconds(0.2);
  TapOn(*Item(S1).GetButton());
  EXPECT_EQ(chosenStages, (std::vector<IdSet>{S1}));
  EXPECT_EQ(views.back(), "map-");
  // The map fades over 0.64 s before the game scene may start.
  EXPECT_EQ(ActiveSceneName(), "Select");
  ASSERT_GE(FramesUntil([this] { return ActiveSceneName() == "Game"; }, 60), 0);
  ASSERT_GE(FramesUntil([] { return StageManager::PlayingStageIdSet().has_value(); }, 10), 0);
  EXPECT_EQ(StageManager::PlayingStageIdSet(), S1);
  // Counted again once the game runs, so a second tap that was merely held back would show up
  // here.
  EXPECT_EQ(chosenStages.size(), 1u);
}

TEST_F(StageMapTest, ALockedButtonTakesTheFocusButNeitherAKeyNorATapPlaysIt) {
  Open(Map(S1));
  Seconds(0.7);
  EXPECT_EQ(MapView().FocusedItemView()->StageIdSet(), S1);
  Press(Key::Down);
  ASSERT_EQ(MapView().FocusedItemView()->StageIdSet(), S2);
  Press(Key::Return);
  TapOn(*Item(S2).GetButton());
  // A full second outlasts the 0.64 s fade, so a press wrongly accepted would have had time to
  // take the map away.
  Seconds(1.0);
  EXPECT_TRUE(chosenStages.empty());
  EXPECT_EQ(ActiveSceneName(), "Select");
  // Back by Escape, as by the back button.
  Press(Key::Escape);
  Seconds(0.5);
  // The exact list also proves that the presses on the locked stage never hid the map: it closes
  // once, for Escape.
  EXPECT_EQ(views, (std::vector<std::string>{"map+", "map-", "group+"}));
}

// Tab moves the UI's focus ring onto the map's buttons; the map's own frame goes with it, so
// Enter plays the stage that is marked and the arrows go on from it.
TEST_F(StageMapTest, TabTakesTheMapsFocusFrameAlongSoOneStageIsMarked) {
  ClearedStageIdList::Add(S1);
  Open(Map(S2));
  Seconds(0.7);
  ASSERT_EQ(MapView().FocusedItemView()->StageIdSet(), S2);
  const EventSystem* events = EventSystem::Current();
  ASSERT_NE(events, nullptr);
  std::optional<IdSet> tabbed;
  // How many other controls Tab visits first is left open; twelve presses are the limit, and
  // `tabbed` stays empty if none lands on 1-1.
  for (int i = 0; i < 12 && !tabbed; ++i) {
    Press(Key::Tab);
    if (events->Focus().Focused() == &Item(S1).GetButton()->Object()) tabbed = S1;
  }
  ASSERT_TRUE(tabbed) << "Tab never reached 1-1";
  EXPECT_EQ(MapView().FocusedItemView()->StageIdSet(), S1);
  EXPECT_TRUE(Shows(S1, "FocusFrame"));
  EXPECT_FALSE(Shows(S2, "FocusFrame")) << "one frame on the map";
  Press(Key::Down);
  EXPECT_EQ(MapView().FocusedItemView()->StageIdSet(), S2) << "the arrows go on from 1-1";
  Press(Key::Up);
  Seconds(0.2);
  Press(Key::Return);
  EXPECT_EQ(chosenStages, (std::vector<IdSet>{S1}));
}

TEST_F(StageMapTest, AGamepadsAChoosesTheFocusedStageAndBGoesBack) {
  ClearedStageIdList::Add(S1);
  Open(Map(S1));
  Seconds(0.7);
  Press(Key::Down);
  PadActions::Back();
  Seconds(0.5);
  ASSERT_TRUE(GroupView().IsOnShow());
  Seconds(0.6);
  PadActions::Confirm();
  Seconds(0.6);
  ASSERT_TRUE(MapView().IsOnShow());
  // Back on group 1's map, aimed at its first uncleared stage.
  ASSERT_EQ(MapView().FocusedItemView()->StageIdSet(), S2);
  Seconds(0.6);
  PadActions::Confirm();
  // The first Confirm picked a group, which is not logged as a stage, so only the second one
  // counts.
  EXPECT_EQ(chosenStages, (std::vector<IdSet>{S2}));
}

TEST_F(StageMapTest, ShowingTheMapAgainReusesItsButtonsAndLinks) {
  Open(Map(S1));
  const StageSelectViewFactory* factory = MapView().Factory();
  ASSERT_NE(factory, nullptr);
  const size_t items = factory->ActiveItemCount();
  const size_t links = factory->ActiveLinkCount();
  // The five buttons are 1-1 to 1-4 and 1-2-A; each but the first hangs from another stage, which
  // makes four links.
  EXPECT_EQ(items, 5u);
  EXPECT_EQ(links, 4u);
  MapView().Show(S2, {});
  Frames(1);
  EXPECT_EQ(factory->ActiveItemCount(), items);
  EXPECT_EQ(factory->InactiveItemCount(), 0u);
  EXPECT_EQ(factory->ActiveLinkCount(), links);
  // Counts the buttons under the map itself, so a leftover one that the factory no longer tracks
  // would be noticed.
  EXPECT_EQ(MapView().Object().GetComponentsInChildren<StageSelectItemView>(true).size(), items);
}

TEST_F(StageMapTest, HidingFadesTheLinksThenTheButtons) {
  Open(Map(S1));
  Seconds(0.7);
  auto& links = *MapView().GetTransform().Find("Links")->Object().GetComponent<CanvasGroup>();
  auto& map = *MapView().Object().GetComponent<CanvasGroup>();
  bool done = false;
  // The callback holds `done` by reference, so the variable must outlive the fade. In frames of
  // 1/60 s, the links vanish between the 7th and the 8th (0.133 s), and the hide ends between the
  // 13th and the 15th (0.25 s), sooner than the 0.3 s passed in.
  MapView().Hide(0.3f, [&done] { done = true; });
  Frames(7);  // 0.117 s
  EXPECT_GT(links.GetAlpha(), 0.0f);
  // The links have a CanvasGroup of their own below the map's, so they can fade while the buttons
  // stay fully opaque.
  EXPECT_FLOAT_EQ(map.GetAlpha(), 1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(links.GetAlpha(), 0.0f);
  Frames(5);  // 0.217 s: the buttons fade for 0.1 s
  EXPECT_FALSE(done);
  Frames(2);
  EXPECT_TRUE(done);
  EXPECT_FALSE(MapView().Object().ActiveSelf());
}

}  // namespace
}  // namespace tw

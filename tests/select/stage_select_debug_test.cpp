#include <gtest/gtest.h>

#include "common/services/prefs_list_manager.h"
#include "engine/platform/development_mode.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text_input.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "select/stage_select_debug_button.h"
#include "select/stage_select_debug_canvas.h"
#include "select_fixture.h"

namespace tw {
namespace {

// The developer's panel on the real select scene, opened and pressed by the pointer.
class StageSelectDebugTest : public test::SelectTest {
 protected:
  void SetUp() override {
    SelectTest::SetUp();
    SetDevelopmentMode(true);
    Open(SelectScene::Argument{});
    Seconds(0.5);
    auto* button = Find<StageSelectDebugButton>();
    ASSERT_NE(button, nullptr);
    TapOn(*button);
    ASSERT_TRUE(button->IsPanelOpen());
    panel = button->Panel();
    // Past the guard that holds off another button right after the press that opened it.
    Seconds(0.6);
  }
  void TearDown() override {
    SetDevelopmentMode(false);
    SelectTest::TearDown();
  }
  Button& PanelButton(const char* name) {
    return *panel->GetTransform().Find(name)->Object().GetComponent<Button>();
  }
  // Presses a panel button and lets a reload, if it asked for one, run its course.
  void PressPanel(const char* name) {
    TapOn(PanelButton(name));
    Seconds(0.5);
  }
  void Type(const std::string& text) {
    TapOn(*panel->GetTransform().Find("InputField")->Object().GetComponent<TextInput>());
    engine().GetInput().InjectText(text);
    Frames(2);
  }
  int Reloads() const {
    int n = 0;
    for (const std::string& v : views) n += v == "group+" ? 1 : 0;
    return n - 1;
  }

  StageSelectDebugCanvas* panel = nullptr;
};

TEST_F(StageSelectDebugTest, UnlockAllRecordsEveryStageOnceAndReopensTheScene) {
  PressPanel("UnlockAllButton");
  EXPECT_EQ(ClearedStageIdList::Get().size(), Stages().size());
  EXPECT_EQ(Reloads(), 1);
  EXPECT_EQ(ActiveSceneName(), "Select");
  // Again, from the reopened scene's own panel: nothing more is recorded.
  auto* button = Find<StageSelectDebugButton>();
  TapOn(*button);
  panel = button->Panel();
  Seconds(1.1);
  PressPanel("UnlockAllButton");
  EXPECT_EQ(ClearedStageIdList::Get().size(), Stages().size());
  EXPECT_EQ(Reloads(), 2);
}

TEST_F(StageSelectDebugTest, UnlockUntilATypedStageRecordsEveryStageUpToItsNumber) {
  Type("  1-3 ");
  PressPanel("UnlockUntilButton");
  // 1-2-A packs to 1021, below 1-3's 1030.
  EXPECT_EQ(ClearedStageIdList::Get(),
            (std::vector<IdSet>{{1, 1, 0}, {1, 2, 0}, {1, 2, 1}, {1, 3, 0}}));
  EXPECT_EQ(Reloads(), 1);
}

TEST_F(StageSelectDebugTest, TextThatIsNoStageChangesNothingAndDoesNotReload) {
  for (const char* text : {"abc", "7", ""}) {
    SCOPED_TRACE(text);
    TapOn(*panel->GetTransform().Find("InputField")->Object().GetComponent<TextInput>());
    panel->GetTransform().Find("InputField")->Object().GetComponent<TextInput>()->SetText(text);
    Seconds(1.1);  // past the guard of the last press
    PressPanel("UnlockUntilButton");
    EXPECT_TRUE(ClearedStageIdList::Get().empty());
    EXPECT_EQ(Reloads(), 0);
  }
}

TEST_F(StageSelectDebugTest, LockAllEmptiesTheRecordAndEscapeClosesThePanel) {
  ClearedStageIdList::Add({1, 1, 0});
  ClearedStageIdList::Add({2, 1, 0});
  PressPanel("LockAllButton");
  EXPECT_TRUE(ClearedStageIdList::Get().empty());
  EXPECT_FALSE(PrefsListManager::HasKeyInt(ClearedStageIdList::PREF_KEY_CLEARED_STAGE_ID));
  EXPECT_EQ(Reloads(), 1);

  auto* button = Find<StageSelectDebugButton>();
  TapOn(*button);
  ASSERT_TRUE(button->IsPanelOpen());
  Press(Key::Escape);
  EXPECT_FALSE(button->IsPanelOpen());
  EXPECT_EQ(views.back(), "debug-");
  // The screens behind it kept still: the picker is still on show.
  EXPECT_TRUE(GroupView().IsOnShow());
}

}  // namespace
}  // namespace tw

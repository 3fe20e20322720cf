#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/game_content.h"
#include "app/game_scene_builder.h"
#include "app/program.h"
#include "common/kit/button_extensions.h"
#include "common/kit/page_scroll_handler.h"
#include "common/kit/view_events.h"
#include "common/services/audio/se_manager.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "select/select_scene.h"
#include "select/stage_group_select_view.h"
#include "select/stage_select_canvas.h"
#include "select/stage_select_choice_handler.h"
#include "select/stage_select_item_view.h"
#include "select/stage_select_view.h"
#include "support/game_fixture.h"

namespace tw::test {

// The real select scene on four groups of G-1, G-2, G-2-A, G-3 and G-4 (each with a stored
// solution of PAR moves), driven through real pointer and key events. Records the sounds, the views
// and the choices.
class SelectTest : public GameTest {
 protected:
  static constexpr int PAR = 3;
  static std::vector<CatalogueStage> Stages() {
    std::vector<CatalogueStage> stages;
    for (int g = 1; g <= 4; ++g) {
      for (IdSet id :
           {IdSet{g, 1, 0}, IdSet{g, 2, 0}, IdSet{g, 2, 1}, IdSet{g, 3, 0}, IdSet{g, 4, 0}}) {
        stages.push_back({id, {"###\n###", "P..\n..."}, 10, 0, "\"AnswerInputs\": [0, 2, 1]"});
      }
    }
    return stages;
  }

  void SetUp() override {
    GameTest::SetUp();
    ButtonExtensions::ResetGuard();
    PageScrollHandler::ResetForTests();
    StageCatalogue catalogue = Catalogue(Stages());
    auto content = std::make_shared<GameContent>();
    content->stages = catalogue.stages;
    content->colors = catalogue.colors;
    if (auto clips = ClipTables::Load(std::filesystem::path(TW_CONTENT_DIR) / "sounds" /
                                      ClipTables::FILE_NAME)) {
      content->clips = std::move(*clips);
    }
    content->texts.LoadFile(std::filesystem::path(TW_CONTENT_DIR) / LocalizedTextTable::FILE_NAME);
    GameContent::SetCurrent(content);
    RegisterScenes();
    subscriptions.push_back(ViewEvents::OnChange().Subscribe(
        [this](const ViewEvents::Change& c) { views.push_back(c.name + (c.shown ? "+" : "-")); }));
    subscriptions.push_back(StageSelectChoiceHandler::OnChooseStage().Subscribe(
        [this](const IdSet& id) { chosenStages.push_back(id); }));
    subscriptions.push_back(StageSelectChoiceHandler::OnChooseGroup().Subscribe(
        [this](const int& g) { chosenGroups.push_back(g); }));
  }
  void TearDown() override {
    subscriptions.clear();
    sounds.Dispose();
    PageScrollHandler::ResetForTests();
    GameTest::TearDown();
  }

  // Opens the scene as `argument` asks and runs until its controller has started.
  void Open(const SelectScene::Argument& argument) {
    // The services first, so the sounds of the scene's start are heard.
    EnsureSingletonManagerObject();
    if (SEManager* se = SEManager::I(); se && !sounds.Active()) {
      sounds = se->OnPlayed().Subscribe([this](const SEClipName& n) { played.push_back(n); });
    }
    SelectScene::ChangeScene(argument);
    ASSERT_GE(FramesUntil([] { return SelectScene::SceneBaseInScene() != nullptr; }, 10), 0);
  }
  static SelectScene::Argument Map(IdSet target, std::vector<IdSet> unlock = {}) {
    SelectScene::Argument a;
    a.IsGroupView = false;
    a.TargetIdSet = target;
    a.UnlockIdSets = std::move(unlock);
    return a;
  }

  StageSelectCanvas& Canvas() { return *SelectScene::SceneBaseInScene()->SelectCanvas(); }
  StageSelectView& MapView() { return Canvas().MapView(); }
  StageGroupSelectView& GroupView() { return Canvas().GroupView(); }
  StageSelectItemView& Item(IdSet id) {
    StageSelectItemView* view = MapView().ItemView(id);
    EXPECT_NE(view, nullptr) << id.ToString();
    return *view;
  }
  std::string ActiveSceneName() { return engine().GetWorld().ActiveScene().Name(); }

  // A finger down on the middle of `target`'s rect in one frame and up in the next.
  void TapOn(const Component& target) {
    const glm::vec2 at = target.Object().GetComponent<RectTransform>()->ScreenRect().Center();
    engine().GetInput().InjectPointer(1, at, 0);
    Frames(1);
    engine().GetInput().InjectPointer(1, at, 2);
    Frames(2);
  }
  // A key down in one frame and up in the next, then a frame for its effect.
  void Press(Key key) {
    Tap(key);
    Frames(1);
  }
  int Played(SEClipName name) const {
    int n = 0;
    for (SEClipName p : played) n += p == name ? 1 : 0;
    return n;
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

  std::vector<SEClipName> played;
  std::vector<std::string> views;
  std::vector<IdSet> chosenStages;
  std::vector<int> chosenGroups;

 private:
  std::vector<Subscription> subscriptions;
  Subscription sounds;
};

}  // namespace tw::test

/*
 * Drives scene loads frame by frame and checks when the active scene changes, which argument its
 * controller receives and which requests are ignored. The test scenes append what happens to them
 * to a shared list, so one comparison covers the order and the number of calls. PreLoad holds the
 * switch until AllowChangeScene is called, while ChangeScene needs no permission; both go through
 * one loader that handles a single load at a time. The fixture registers the scenes and begins in
 * "Empty", which has no controller.
 */
#include "common/services/scene_loader.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "common/services/scene_base.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

using ::testing::ElementsAre;

// The list lives as long as the process, because the controllers are built inside the scene
// callbacks and have no link to the fixture. SetUp empties it so that no test sees the events of
// an earlier one.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

class TitleScene : public SceneBase<TitleScene> {
 public:
  static constexpr const char* SCENE_NAME = "Title";

 protected:
  void Start() override { Events().push_back("Title started"); }
  void OnStartScene() override { Events().push_back("Title OnStartScene"); }
};

struct SelectArgument {
  bool isGroupView = true;
  int targetStage = 0;
  std::vector<int> unlock;
};

class SelectScene : public SceneBase<SelectScene, SelectArgument> {
 public:
  static constexpr const char* SCENE_NAME = "Select";

 protected:
  void Start() override { Events().push_back("Select started"); }
  void OnStartScene(const SelectArgument& argument) override {
    // The flag prints as 1 or 0 and the list only as its size, so {false, 1020, {1030, 1021}}
    // gives "0 1020 2".
    Events().push_back("Select OnStartScene " + std::to_string(argument.isGroupView) + " " +
                       std::to_string(argument.targetStage) + " " +
                       std::to_string(argument.unlock.size()));
  }
};

// The game scene's objects: an inactive decoy first, the controller below a root.
class GameScene : public SceneBase<GameScene, int> {
 public:
  static constexpr const char* SCENE_NAME = "Game";
  // Tells the two controllers of the scene apart: 1 is the inactive decoy, 2 the one that should
  // be found. A search that ignored the active state would report "on 1".
  int mark = 0;

 protected:
  void OnStartScene(const int& stage) override {
    Events().push_back("Game OnStartScene " + std::to_string(stage) + " on " +
                       std::to_string(mark));
  }
};

class SceneLoaderTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Events().clear();
    SceneManager& scenes = engine().GetScenes();
    scenes.Register("Title",
                    [](Scene&) { SceneObject::Create("title").AddComponent<TitleScene>(); });
    scenes.Register("Select",
                    [](Scene&) { SceneObject::Create("select").AddComponent<SelectScene>(); });
    scenes.Register("Game", [](Scene&) {
      SceneObject& decoy = SceneObject::Create("decoy");
      decoy.AddComponent<GameScene>().mark = 1;
      decoy.SetActive(false);
      SceneObject& root = SceneObject::Create("root");
      SceneObject::Create("controller", &root.GetTransform()).AddComponent<GameScene>().mark = 2;
    });
    scenes.Register("Empty", [](Scene&) { SceneObject::Create("nothing"); });
    scenes.LoadImmediate("Empty");
  }
  void TearDown() override {
    // No load may leak into the next test.
    EngineTest::TearDown();
    // Asked after the base class has torn down, so it covers the state that the next test would
    // inherit.
    EXPECT_FALSE(SceneLoader::IsLoading());
  }
  const std::string& Active() { return engine().GetScenes().ActiveSceneName(); }
};

// Code below a scene's controller opens it by name; the controller still gets the argument,
// and a scene without a controller for that argument type gets nothing.
TEST_F(SceneLoaderTest, ADoorOpensASceneByNameWithItsArgument) {
  SceneDoor<SelectArgument>::ChangeScene("Select", {false, 7, {8}});
  Frames(3);
  EXPECT_EQ(Active(), "Select");
  EXPECT_THAT(Events(), ElementsAre("Select started", "Select OnStartScene 0 7 1"));

  Events().clear();
  SceneDoor<SelectArgument>::ChangeScene("Game", {true, 1, {}});
  Frames(3);
  EXPECT_EQ(Active(), "Game");
  EXPECT_TRUE(Events().empty());
}

TEST_F(SceneLoaderTest, PreLoadWaitsForPermissionThenStartsWithTheArgument) {
  SelectArgument argument{false, 1020, {1030, 1021}};
  SelectScene::PreLoad(argument);
  argument.targetStage = 9999;  // captured at the call
  // A load without a wait switches within a frame or two, so after 120 frames only the missing
  // permission can be holding it back.
  Frames(120);
  EXPECT_EQ(Active(), "Empty");
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(SceneLoader::IsLoading());

  SelectScene::AllowChangeScene();
  // A result of at least 1 means that the load does not finish inside AllowChangeScene itself but
  // in a later frame.
  EXPECT_GE(FramesUntil([] { return !SceneLoader::IsLoading(); }, 10), 1);
  EXPECT_EQ(Active(), "Select");
  // The controller's own start has run before its start logic, and that ran once.
  EXPECT_THAT(Events(), ElementsAre("Select started", "Select OnStartScene 0 1020 2"));
}

TEST_F(SceneLoaderTest, ChangeSceneSwitchesAfterAtLeastOneFrame) {
  TitleScene::ChangeScene();
  // The call only places the request; code that follows it still runs with the old scene active.
  EXPECT_EQ(Active(), "Empty");
  Frames(1);
  EXPECT_EQ(Active(), "Title");
  EXPECT_THAT(Events(), ElementsAre("Title started", "Title OnStartScene"));
  EXPECT_FALSE(SceneLoader::IsLoading());
}

TEST_F(SceneLoaderTest, RequestsDuringALoadAreDropped) {
  SelectScene::PreLoad({true, 1, {}});
  // This request and the next are neither queued nor put in place of the first. Once permission is
  // given, Select opens with the argument of its own PreLoad, and neither Game nor Title follows.
  GameScene::ChangeScene(5);
  TitleScene::PreLoad();
  Frames(30);
  EXPECT_EQ(Active(), "Empty");  // the pending pre-load still waits
  SceneLoader::AllowChangeScene();
  Frames(3);
  EXPECT_EQ(Active(), "Select");
  EXPECT_THAT(Events(), ElementsAre("Select started", "Select OnStartScene 1 1 0"));
  // Idle again: the next request goes through.
  GameScene::ChangeScene(7);
  Frames(3);
  EXPECT_EQ(Active(), "Game");
}

TEST_F(SceneLoaderTest, PermissionGivenBeforeAPreLoadDoesNotCount) {
  // No load is waiting at this point, so the permission is lost; it has to come after the PreLoad
  // it is meant for.
  SceneLoader::AllowChangeScene();
  TitleScene::PreLoad();
  Frames(30);
  EXPECT_EQ(Active(), "Empty");
  TitleScene::AllowChangeScene();
  Frames(2);
  EXPECT_EQ(Active(), "Title");
}

TEST_F(SceneLoaderTest, ControllerIsTheFirstActiveOneOfTheScene) {
  GameScene::ChangeScene(3);
  Frames(2);
  EXPECT_THAT(Events(), ElementsAre("Game OnStartScene 3 on 2"));
}

TEST_F(SceneLoaderTest, WithoutAnArgumentTheDefaultValueIsDelivered) {
  SelectScene::ChangeScene();
  Frames(2);
  // A default SelectArgument has a true flag, stage 0 and an empty list, hence "1 0 0".
  EXPECT_THAT(Events(), ElementsAre("Select started", "Select OnStartScene 1 0 0"));
}

TEST_F(SceneLoaderTest, SceneWithoutControllerOrUnknownSceneLeavesTheLoaderIdle) {
  bool loaded = false;
  // The callback holds a reference to the local flag, so the load has to finish before this test
  // returns.
  SceneLoader::Load("Empty", [&] { loaded = true; });
  Frames(2);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(TitleScene::SceneBaseInScene(), nullptr);

  LogCapture log;
  // An unknown name fails within the call itself: the error is logged before any frame runs, the
  // callback is dropped, and the loader is free again at once.
  SceneLoader::Load("Nowhere", [&] { Events().push_back("never"); });
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_FALSE(SceneLoader::IsLoading());
  Frames(2);
  EXPECT_TRUE(Events().empty());
}

TEST_F(SceneLoaderTest, AnEngineResetEndsARunningLoad) {
  TitleScene::PreLoad();
  Frames(2);
  // The pre-load never got permission, so without the reset it would go on waiting and the loader
  // would drop later requests.
  Engine::Reset();
  EXPECT_FALSE(SceneLoader::IsLoading());
}

}  // namespace
}  // namespace tw

/*
 * Checks how the scene manager replaces the active scene. Scenes are registered by name with a
 * function that builds them; a requested load waits its turn in a queue, and when a frame
 * activates it, the old scene's objects are destroyed before the new ones are built. Each scene
 * here consists of one root with a Recorder, so the log shows the order of events and the counter
 * how often a scene was built. Objects in the persistent scene stay through the change.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

using Log = std::vector<std::string>;

class Recorder : public Component {
 public:
  Recorder(Log& log, std::string tag) : log(log), tag(std::move(tag)) {}

 protected:
  void Awake() override { log.push_back(tag + " awake"); }
  void OnEnable() override { log.push_back(tag + " enable"); }
  void Start() override { log.push_back(tag + " start"); }
  void OnDestroy() override { log.push_back(tag + " destroy"); }

 private:
  Log& log;
  std::string tag;
};

class SceneManagerTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* name : {"Title", "Select", "Game"}) {
      // The builder runs long after this loop, so it keeps its own string. It also writes to the
      // fixture through this, so the fixture has to be there whenever a scene is built.
      scenes().Register(name, [this, name = std::string(name)](Scene&) {
        ++built[name];
        SceneObject::Create(name + " root").AddComponent<Recorder>(log, name);
      });
    }
  }
  SceneManager& scenes() { return engine().GetScenes(); }
  World& world() { return engine().GetWorld(); }
  // Empties the vector in place, as the recorders hold a reference to it.
  Log TakeLog() { return std::exchange(log, {}); }

  Log log;
  std::map<std::string, int> built;
};

TEST_F(SceneManagerTest, UnknownSceneIsRefusedWithAMessage) {
  LogCapture capture;
  EXPECT_EQ(scenes().LoadAsync("Nowhere"), nullptr);
  scenes().LoadImmediate("Nowhere");
  // One error from each of the two calls; the asynchronous one also returns null instead of an
  // operation.
  EXPECT_EQ(capture.Count(LogLevel::Error), 2);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "unknown scene: Nowhere"));
  EXPECT_TRUE(scenes().IsRegistered("Game"));
  EXPECT_FALSE(scenes().IsRegistered("Nowhere"));
}

TEST_F(SceneManagerTest, LoadTakesAFrameAndBuildsBeforeTheCompletionRuns) {
  scenes().LoadImmediate("Title");
  EXPECT_EQ(scenes().ActiveSceneName(), "Title");
  // Even Start has run although no frame was asked for, so an immediate load returns with the
  // scene fully started.
  EXPECT_EQ(TakeLog(), (Log{"Title awake", "Title enable", "Title start"}));

  auto op = scenes().LoadAsync("Game");
  ASSERT_NE(op, nullptr);
  bool completed = false;
  op->OnCompleted([&] {
    completed = true;
    log.push_back("completed");
  });
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(scenes().ActiveSceneName(), "Title");
  Frames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(completed);
  EXPECT_EQ(scenes().ActiveSceneName(), "Game");
  // Old scene out, new scene built and started, only then the completion.
  EXPECT_EQ(TakeLog(),
            (Log{"Title destroy", "Game awake", "Game enable", "Game start", "completed"}));
  // A late completion callback runs at once.
  bool late = false;
  op->OnCompleted([&] { late = true; });
  EXPECT_TRUE(late);
}

TEST_F(SceneManagerTest, LoadRequestedDuringAFrameActivatesOnTheNext) {
  class Loader : public Component {
   protected:
    void Update() override {
      // Asks only once; otherwise each update would put another load in the queue.
      if (!op) op = Engine::I().GetScenes().LoadAsync("Select");
    }

   public:
    std::shared_ptr<SceneLoadOperation> op;
  };
  scenes().LoadImmediate("Title");
  SceneObject::Create("loader").AddComponent<Loader>();
  Frames(1);
  // The request came from inside this frame's update, too late for the frame to act on it.
  EXPECT_EQ(scenes().ActiveSceneName(), "Title");
  Frames(1);
  EXPECT_EQ(scenes().ActiveSceneName(), "Select");
  EXPECT_EQ(built["Select"], 1);
}

TEST_F(SceneManagerTest, HeldLoadWaitsUntilActivationIsAllowed) {
  scenes().LoadImmediate("Select");
  TakeLog();
  auto op = scenes().LoadAsync("Game");
  op->allowActivation = false;
  Frames(10);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(scenes().ActiveSceneName(), "Select");
  // Holding a load delays the building itself, not just the switch to a finished scene.
  EXPECT_EQ(built["Game"], 0);
  op->allowActivation = true;
  Frames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(scenes().ActiveSceneName(), "Game");
  EXPECT_EQ(built["Game"], 1);
}

TEST_F(SceneManagerTest, LoadsActivateInTheOrderRequested) {
  scenes().LoadImmediate("Title");
  auto held = scenes().LoadAsync("Select");
  held->allowActivation = false;
  auto later = scenes().LoadAsync("Game");
  Frames(3);
  // The later load waits behind the held one instead of overtaking it.
  EXPECT_EQ(scenes().ActiveSceneName(), "Title");
  EXPECT_FALSE(later->IsDone());
  held->allowActivation = true;
  // Only one load is activated in a frame, so the second one needs a frame of its own even though
  // nothing holds it any more.
  Frames(1);
  EXPECT_EQ(scenes().ActiveSceneName(), "Select");
  Frames(1);
  EXPECT_EQ(scenes().ActiveSceneName(), "Game");
  EXPECT_TRUE(later->IsDone());
}

TEST_F(SceneManagerTest, PersistentObjectsSurviveASceneChange) {
  scenes().LoadImmediate("Title");
  SceneObject& services = SceneObject::Create("services");
  SceneObject& child = SceneObject::Create("child", &services.GetTransform());
  services.AddComponent<Recorder>(log, "services");
  // Called on the child, yet its parent becomes persistent too, as a tree belongs to one scene as
  // a whole.
  child.DontDestroyOnLoad();  // keeps its whole tree
  Ref<SceneObject> servicesRef(&services);
  Ref<SceneObject> childRef(&child);
  // The scene built its root before the services were created, so that root is the first in the
  // list.
  Ref<SceneObject> titleRoot(world().ActiveScene().Roots().at(0));
  Frames(1);
  TakeLog();

  scenes().LoadAsync("Game");
  Frames(1);
  EXPECT_TRUE(servicesRef);
  EXPECT_TRUE(childRef);
  EXPECT_FALSE(titleRoot);
  EXPECT_EQ(services.GetScene(), &world().PersistentScene());
  EXPECT_EQ(child.GetScene(), &world().PersistentScene());
  // The services left no entry: they were neither destroyed nor awakened again by the change.
  EXPECT_EQ(TakeLog(), (Log{"Title destroy", "Game awake", "Game enable", "Game start"}));
  EXPECT_EQ(world().ActiveScene().Roots().size(), 1u);
  // The two persistent objects and the new scene's root.
  EXPECT_EQ(world().ObjectCount(), 3);
}

TEST_F(SceneManagerTest, ObjectMovedUnderAPersistentParentSurvivesAndCanLeaveAgain) {
  scenes().LoadImmediate("Title");
  SceneObject& services = SceneObject::Create("services");
  services.DontDestroyOnLoad();
  SceneObject& adopted = SceneObject::Create("adopted");
  adopted.GetTransform().SetParent(&services.GetTransform());
  EXPECT_EQ(adopted.GetScene(), &world().PersistentScene());
  scenes().LoadAsync("Game");
  Frames(1);
  Ref<SceneObject> adoptedRef(&adopted);
  ASSERT_TRUE(adoptedRef);
  // Back at the root it stays where its parent kept it.
  adopted.GetTransform().SetParent(nullptr);
  // Leaving its parent does not send the object back to the active scene: it is now a persistent
  // root beside the services.
  EXPECT_EQ(world().PersistentScene().Roots().size(), 2u);
  scenes().LoadAsync("Select");
  Frames(1);
  EXPECT_TRUE(adoptedRef);

  // The other way: a persistent object moved into a scene's tree leaves with that scene.
  SceneObject& sceneRoot = *world().ActiveScene().Roots().at(0);
  adopted.GetTransform().SetParent(&sceneRoot.GetTransform());
  EXPECT_EQ(adopted.GetScene(), &world().ActiveScene());
  scenes().LoadAsync("Title");
  Frames(1);
  EXPECT_FALSE(adoptedRef);
}

TEST_F(SceneManagerTest, DestroyRequestedBeforeASceneChangeIsHarmless) {
  scenes().LoadImmediate("Title");
  SceneObject& doomed = SceneObject::Create("doomed");
  doomed.Destroy();
  // The destroy request is still open when the load is queued, so the object is due to go both by
  // request and with its scene.
  scenes().LoadAsync("Game");
  // The second frame would bring out a request left over from the old scene.
  Frames(2);
  EXPECT_EQ(scenes().ActiveSceneName(), "Game");
  EXPECT_EQ(world().ObjectCount(), 1);
}

TEST_F(SceneManagerTest, ActivatedListenerHearsEachSceneByName) {
  Log names;
  scenes().SetActivatedListener([&](const std::string& n) { names.push_back(n); });
  scenes().LoadImmediate("Title");
  scenes().LoadAsync("Select");
  Frames(1);
  // Immediate and asynchronous loads both report, in the order in which the scenes became active.
  EXPECT_EQ(names, (Log{"Title", "Select"}));
}

TEST_F(SceneManagerTest, ObjectsMadeWhileTheOldSceneGoesAwayGoWithIt) {
  // Leaving effects: an OnDestroy that spawns a new object, at the root and as its own child.
  class Spawner : public Component {
   protected:
    void OnDestroy() override {
      // Created in the middle of the change, this root has to fall to the scene that is leaving
      // and not to the one about to be built.
      SceneObject::Create("spawned root");
      SceneObject::Create("spawned child", &GetTransform());
    }
  };
  scenes().LoadImmediate("Title");
  SceneObject::Create("spawner").AddComponent<Spawner>();
  scenes().LoadAsync("Game");
  Frames(1);
  EXPECT_EQ(scenes().ActiveSceneName(), "Game");
  ASSERT_EQ(world().ActiveScene().Roots().size(), 1u);
  EXPECT_EQ(world().ActiveScene().Roots()[0]->Name(), "Game root");
  // The count covers the spawned child as well, which would not show up among the roots.
  EXPECT_EQ(world().ObjectCount(), 1);
}

}  // namespace
}  // namespace tw

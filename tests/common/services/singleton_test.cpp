/*
 * Checks how singleton components are found, kept and replaced: a lookup that finds nothing, a
 * second copy added beside the first, an instance destroyed and followed by a new one, and a
 * change between two scenes. The fixture registers scenes A and B with one builder that runs when
 * a scene loads, so loading B after A makes a duplicate persistent object.
 */
#include <string>
#include <vector>

#include "common/services/singleton_manager_base.h"
#include "common/services/singleton_manager_object.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

class Jukebox : public SingletonComponent<Jukebox> {};

class SaveService : public SingletonManagerBase<SaveService> {
 public:
  int awakened = 0;

 protected:
  void OnAwake() override { ++awakened; }
};

class SingletonTest : public test::EngineTest {
 protected:
  // A scene that brings its own copy of the persistent object with a manager on it.
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* name : {"A", "B"}) {
      engine().GetScenes().Register(name, [](Scene&) {
        SceneObject& persistent = SceneObject::Create("SingletonManagerObject");
        persistent.AddComponent<SingletonManagerObject>();
        // The service hangs on a child of the persistent object, so it survives or goes with that
        // root; the scenery is a root of its own and belongs to the loaded scene.
        SceneObject::Create("services", &persistent.GetTransform()).AddComponent<SaveService>();
        SceneObject::Create("scenery");
      });
    }
  }
};

TEST_F(SingletonTest, MissingSingletonIsNullAndNamedInTheLog) {
  LogCapture log;
  EXPECT_EQ(Jukebox::I(), nullptr);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_NE(log.Entries()[0].message.find("tw::(anonymous namespace)::Jukebox"), std::string::npos)
      << log.Entries()[0].message;
  EXPECT_EQ(SaveService::I(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);  // managers do not complain
}

TEST_F(SingletonTest, TheSecondPersistentCopyRemovesItsOwnObject) {
  SceneObject& first = SceneObject::Create("first");
  Jukebox& kept = first.AddComponent<Jukebox>();
  SceneObject& second = SceneObject::Create("second");
  second.AddComponent<Jukebox>();
  EXPECT_TRUE(second.IsDestroying());
  EXPECT_FALSE(first.IsDestroying());
  // Adding the component has moved its object from the active scene into the persistent one.
  EXPECT_EQ(first.GetScene(), &engine().GetWorld().PersistentScene());
  Frames(1);
  EXPECT_EQ(Jukebox::I(), &kept);
}

TEST_F(SingletonTest, AGoneInstanceIsFoundAgain) {
  SceneObject& first = SceneObject::Create("first");
  first.AddComponent<Jukebox>();
  first.Destroy();
  Frames(1);
  LogCapture log;
  EXPECT_EQ(Jukebox::I(), nullptr);
  // The empty lookup above must not stick: the next component added is found.
  Jukebox& next = SceneObject::Create("next").AddComponent<Jukebox>();
  EXPECT_EQ(Jukebox::I(), &next);
}

TEST_F(SingletonTest, ThePersistentObjectAndItsManagersSurviveSceneChanges) {
  engine().GetScenes().LoadImmediate("A");
  SaveService* service = SaveService::I();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->awakened, 1);
  SingletonManagerObject* persistent = SingletonManagerObject::I();
  ASSERT_NE(persistent, nullptr);

  engine().GetScenes().LoadImmediate("B");
  Frames(1);
  // B's copy of the persistent object removed itself, and its manager with it.
  EXPECT_EQ(SingletonManagerObject::I(), persistent);
  EXPECT_EQ(SaveService::I(), service);
  // The one root is A's persistent object; had B's copy stayed, the count would be 2.
  EXPECT_EQ(engine().GetWorld().PersistentScene().Roots().size(), 1u);
  EXPECT_EQ(engine().GetWorld().ActiveScene().Roots().size(), 1u);  // the scenery
}

}  // namespace
}  // namespace tw

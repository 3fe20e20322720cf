#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/move_group.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

class MoveGroupTest : public test::EngineTest {
 protected:
  static constexpr float DISTANCE = 6.0f;
  static constexpr double DURATION = 0.6;

  std::shared_ptr<MoveGroupCore> Start(std::vector<Component*>* started = nullptr) {
    return StartMoveGroup(1, DISTANCE, DURATION, Ease::OutBack, [started](Component& c) {
      if (started) started->push_back(&c);
    });
  }
  static Component& Member(const char* name, Transform* parent, glm::vec3 at) {
    SceneObject& o = SceneObject::Create(name, parent);
    o.GetTransform().SetPosition(at);
    return o.AddComponent<Component>();
  }
};

// A group moves each member exactly as a relative move of its own, made in the same frame,
// would: the same positions every frame to the bit, under a parent at the origin and under
// a turned, scaled and moved one, with the start hook run per member in joining order.
TEST_F(MoveGroupTest, MovesEachMemberExactlyAsItsOwnTweenWould) {
  struct Case {
    const char* name;
    glm::vec3 parentAt;
    glm::vec3 parentAngles;
    glm::vec3 parentScale;
  };
  const Case cases[] = {
      {.name = "parent at the origin",
       .parentAt = glm::vec3(0.0f),
       .parentAngles = glm::vec3(0.0f),
       .parentScale = glm::vec3(1.0f)},
      {.name = "posed parent",
       .parentAt = {0.5f, -2.0f, 3.0f},
       .parentAngles = {0.0f, 90.0f, 10.0f},
       .parentScale = {1.0f, 2.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    Transform& parent = SceneObject::Create("parent").GetTransform();
    parent.SetPosition(c.parentAt);
    parent.SetLocalEulerAngles(c.parentAngles);
    parent.SetLocalScale(c.parentScale);
    std::vector<Component*> grouped;
    std::vector<Transform*> single;
    for (int i = 0; i < 3; ++i) {
      const glm::vec3 at(static_cast<float>(i), 0.25f * static_cast<float>(i) - 6.0f, -1.5f);
      grouped.push_back(&Member("grouped", &parent, at));
      single.push_back(&Member("single", &parent, at).GetTransform());
    }
    std::vector<Component*> started;
    std::shared_ptr<MoveGroupCore> group = Start(&started);
    for (Component* m : grouped) group->Join(*m);
    for (Transform* t : single) {
      Sequence::Create().AppendInterval(0.0).AppendCallback([] {}).Append(
          Tweens::MoveY(*t, DISTANCE, DURATION).SetRelative().SetEase(Ease::OutBack));
    }
    EXPECT_TRUE(started.empty()) << "nothing starts before the first tween update";
    for (int frame = 0; frame < 40; ++frame) {
      Frames(1);
      for (size_t i = 0; i < single.size(); ++i) {
        ASSERT_EQ(grouped[i]->GetTransform().Position(), single[i]->Position())
            << "frame " << frame << ", member " << i;
      }
    }
    EXPECT_EQ(started, grouped);
    EXPECT_FALSE(group->active);
    EXPECT_EQ(Engine::I().GetTweens().ActiveCount(), 0);
  }
}

// A member dropped, removed or let go by KillTweensOf stops where it is while the others
// go on; the group ends, without its completion callback, once no member is left.
TEST_F(MoveGroupTest, MembersStopOnTheirOwnAndTheLastOneEndsTheGroup) {
  Component& dropped = Member("dropped", nullptr, glm::vec3(0.0f));
  Component& removed = Member("removed", nullptr, glm::vec3(1.0f));
  Component& letGo = Member("letGo", nullptr, glm::vec3(2.0f));
  Component& last = Member("last", nullptr, glm::vec3(3.0f));
  std::shared_ptr<MoveGroupCore> group = Start();
  bool completed = false;
  group->onComplete = [&] { completed = true; };
  const size_t first = group->Join(dropped);
  for (Component* m : {&removed, &letGo, &last}) group->Join(*m);
  Frames(5);
  const float droppedAt = dropped.GetTransform().Position().y;
  const float letGoAt = letGo.GetTransform().Position().y;
  const float lastAt = last.GetTransform().Position().y;

  group->Drop(first);
  group->Drop(first);  // twice is once
  removed.Object().Destroy();
  EXPECT_EQ(Engine::I().GetTweens().KillTweensOf(letGo.Object()), 1);
  Frames(1);
  EXPECT_EQ(dropped.GetTransform().Position().y, droppedAt);
  EXPECT_EQ(letGo.GetTransform().Position().y, letGoAt);
  EXPECT_GT(last.GetTransform().Position().y, lastAt) << "the one left keeps moving";
  EXPECT_TRUE(group->active);

  last.Object().Destroy();
  Frames(2);
  EXPECT_FALSE(group->active);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(group->Open());
}

}  // namespace
}  // namespace tw

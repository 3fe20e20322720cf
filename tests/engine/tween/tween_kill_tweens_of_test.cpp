/*
 * Checks that KillTweensOf ends the tweens that drive an object or are linked to it, and spares
 * all others. Ending is silent: values stay where they are and no completion callback runs.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

class KillTweensOfTest : public test::EngineTest {};

TEST_F(KillTweensOfTest, EndsTweensDrivingOrLinkedToTheObjectOnly) {
  SceneObject& a = SceneObject::Create("a");
  SceneObject& b = SceneObject::Create("b");
  bool completed = false;
  TweenHandle drives =
      Tweens::Scale(a.GetTransform(), 2.0f, 1.0).OnComplete([&] { completed = true; });
  float value = 0;
  TweenHandle linked =
      Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0).SetLink(a);
  Sequence sequence = Sequence::Create();
  sequence.Append(Tweens::Scale(a.GetTransform(), 3.0f, 1.0));  // owned by an unlinked sequence
  TweenHandle other = Tweens::Scale(b.GetTransform(), 2.0f, 1.0);
  // Six frames bring the one-second tweens partway, so a jump to the end would show in the scale.
  Frames(6);
  const glm::vec3 scaleNow = a.GetTransform().LocalScale();

  // Counts drives and linked. The scale inside the sequence is left out, although it drives the
  // same object.
  EXPECT_EQ(Engine::I().GetTweens().KillTweensOf(a), 2);
  EXPECT_FALSE(drives.IsActive());
  EXPECT_FALSE(linked.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_TRUE(sequence.Handle().IsActive());
  EXPECT_TRUE(other.IsActive());
  EXPECT_EQ(a.GetTransform().LocalScale(), scaleNow);
  EXPECT_EQ(Engine::I().GetTweens().KillTweensOf(a), 0);
}

}  // namespace
}  // namespace tw

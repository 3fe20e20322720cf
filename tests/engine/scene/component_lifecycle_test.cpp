/*
 * Checks which callbacks components get, and in what order, as objects are created, switched,
 * reparented and destroyed. Recorder components write tagged entries into a log owned by the
 * fixture, and tests drain it between steps so that an expectation covers only what happened since
 * the last one. Awake, enable and disable arrive inside the call that causes them, Start and
 * Update arrive with a frame, and destruction is carried out at the end of the frame.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

using Log = std::vector<std::string>;

// Updates are counted instead of logged, so running extra frames does not disturb the expected
// log. The log is held by reference and is still written to when the component is disabled and
// destroyed, so it has to outlive the component.
class Recorder : public Component {
 public:
  Recorder(Log& log, std::string tag) : log(log), tag(std::move(tag)) {}
  std::function<void()> onUpdate;
  int updates = 0;

 protected:
  void Awake() override { log.push_back(tag + " awake"); }
  void OnEnable() override { log.push_back(tag + " enable"); }
  void Start() override { log.push_back(tag + " start"); }
  void Update() override {
    ++updates;
    // Calling an empty std::function throws, and many tests leave this one unset.
    if (onUpdate) onUpdate();
  }
  void OnDisable() override { log.push_back(tag + " disable"); }
  void OnDestroy() override { log.push_back(tag + " destroy"); }

 private:
  Log& log;
  std::string tag;
};

// The log is a member so that it outlives the engine's teardown in TearDown.
class LifecycleTest : public test::EngineTest {
 protected:
  // Empties the member in place. The recorders keep a reference to that same vector, so later
  // entries still arrive in it.
  Log TakeLog() { return std::exchange(log, {}); }
  Log log;
};

TEST_F(LifecycleTest, AwakeAndEnableAtCreationStartBeforeTheFirstUpdateOnly) {
  SceneObject& o = SceneObject::Create("o");
  Recorder& r = o.AddComponent<Recorder>(log, "r");
  EXPECT_EQ(TakeLog(), (Log{"r awake", "r enable"}));
  EXPECT_EQ(r.updates, 0);
  Frames(1);
  EXPECT_EQ(TakeLog(), (Log{"r start"}));
  EXPECT_EQ(r.updates, 1);
  // Reactivation enables again but never starts again.
  o.SetActive(false);
  o.SetActive(true);
  Frames(2);
  EXPECT_EQ(TakeLog(), (Log{"r disable", "r enable"}));
  // One update from the first frame and two from the last two; toggling between frames neither
  // adds nor costs one.
  EXPECT_EQ(r.updates, 3);
}

TEST_F(LifecycleTest, AwakeWaitsForTheFirstActivationOfTheHierarchy) {
  SceneObject& parent = SceneObject::Create("parent");
  parent.SetActive(false);
  // The child's own switch is on. Only the parent holds it back, so Awake has to depend on the
  // whole chain of parents.
  SceneObject& child = SceneObject::Create("child", &parent.GetTransform());
  Recorder& r = child.AddComponent<Recorder>(log, "child");
  EXPECT_TRUE(TakeLog().empty());
  Frames(1);
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(r.updates, 0);
  parent.SetActive(true);
  EXPECT_EQ(TakeLog(), (Log{"child awake", "child enable"}));
  Frames(1);
  EXPECT_EQ(TakeLog(), (Log{"child start"}));
  // Awake once only, however often the hierarchy toggles.
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(TakeLog(), (Log{"child disable", "child enable"}));
}

TEST_F(LifecycleTest, ActivationChangesTravelDownToActiveChildrenOnly) {
  SceneObject& root = SceneObject::Create("root");
  SceneObject& shown = SceneObject::Create("shown", &root.GetTransform());
  SceneObject& hidden = SceneObject::Create("hidden", &root.GetTransform());
  SceneObject& grandchild = SceneObject::Create("grandchild", &shown.GetTransform());
  root.AddComponent<Recorder>(log, "root");
  shown.AddComponent<Recorder>(log, "shown");
  grandchild.AddComponent<Recorder>(log, "grandchild");
  // Switched off before its Recorder is added, so that component has not even been awakened when
  // the root is toggled below.
  hidden.SetActive(false);
  hidden.AddComponent<Recorder>(log, "hidden");
  TakeLog();

  root.SetActive(false);
  // Switching goes from the parent down, the reverse of destruction, where children leave first.
  EXPECT_EQ(TakeLog(), (Log{"root disable", "shown disable", "grandchild disable"}));
  EXPECT_FALSE(grandchild.ActiveInHierarchy());
  EXPECT_TRUE(grandchild.ActiveSelf());
  // Deactivating an object under an inactive parent changes nothing that runs.
  shown.SetActive(false);
  EXPECT_TRUE(TakeLog().empty());
  root.SetActive(true);
  // The shown object was switched off in the meantime, so the root's return stops there and its
  // grandchild stays off too.
  EXPECT_EQ(TakeLog(), (Log{"root enable"}));
  shown.SetActive(true);
  // The grandchild follows by itself because its own switch was on all along.
  EXPECT_EQ(TakeLog(), (Log{"shown enable", "grandchild enable"}));
  EXPECT_FALSE(hidden.ActiveInHierarchy());
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDisables) {
  SceneObject& off = SceneObject::Create("off");
  off.SetActive(false);
  SceneObject& o = SceneObject::Create("o");
  o.AddComponent<Recorder>(log, "o");
  TakeLog();
  // No switch is touched here: the state of the new parent alone disables the object, and having
  // no parent enables it again.
  o.GetTransform().SetParent(&off.GetTransform());
  EXPECT_EQ(TakeLog(), (Log{"o disable"}));
  o.GetTransform().SetParent(nullptr);
  EXPECT_EQ(TakeLog(), (Log{"o enable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNeitherStartNorUpdateUntilEnabled) {
  SceneObject& o = SceneObject::Create("o");
  Recorder& r = o.AddComponent<Recorder>(log, "r");
  r.SetEnabled(false);
  Frames(2);
  // AddComponent has already enabled the component by the time it returns, so the log holds an
  // enable and disable pair even though the component was not started.
  EXPECT_EQ(TakeLog(), (Log{"r awake", "r enable", "r disable"}));
  EXPECT_EQ(r.updates, 0);
  EXPECT_FALSE(r.IsActiveAndEnabled());
  r.SetEnabled(true);
  Frames(1);
  // The start it missed is still owed and comes with the first frame after enabling, before that
  // frame's update.
  EXPECT_EQ(TakeLog(), (Log{"r enable", "r start"}));
  EXPECT_EQ(r.updates, 1);
  // Enabling while the object is inactive waits for the object.
  o.SetActive(false);
  r.SetEnabled(false);
  r.SetEnabled(true);
  // The single entry comes from the object being switched off. Both component toggles after it are
  // silent, as the object is inactive throughout.
  EXPECT_EQ(TakeLog(), (Log{"r disable"}));
}

TEST_F(LifecycleTest, ComponentsCreatedDuringUpdateStartNextFrame) {
  SceneObject& o = SceneObject::Create("o");
  Recorder& spawner = o.AddComponent<Recorder>(log, "spawner");
  Recorder* spawned = nullptr;
  spawner.onUpdate = [&] {
    // Update runs in both frames; without this the second frame would spawn another object and add
    // its entries to the log.
    if (spawned) return;
    spawned = &SceneObject::Create("spawned").AddComponent<Recorder>(log, "spawned");
  };
  Frames(1);
  // The new object is awakened and enabled inside the spawner's update, but its start and first
  // update are held back for the next frame.
  EXPECT_EQ(TakeLog(), (Log{"spawner awake", "spawner enable", "spawner start", "spawned awake",
                            "spawned enable"}));
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->updates, 0);
  Frames(1);
  EXPECT_EQ(TakeLog(), (Log{"spawned start"}));
  EXPECT_EQ(spawned->updates, 1);
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrder) {
  std::vector<int> order;
  for (int i = 0; i < 4; ++i) {
    Recorder& r = SceneObject::Create("o").AddComponent<Recorder>(log, std::to_string(i));
    r.onUpdate = [&order, i] { order.push_back(i); };
  }
  Frames(1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

// Removing objects closes up the world's list from the first gap on: whatever sits where,
// the rest keep updating in creation order, and toggles made afterwards still reach the
// right slots (a hole in the first word of slots, one past it, one at the very end).
TEST_F(LifecycleTest, UpdatesKeepTheirOrderAndTogglesAfterObjectsLeave) {
  constexpr int COUNT = 150;
  std::vector<int> order;
  std::vector<Recorder*> all;
  for (int i = 0; i < COUNT; ++i) {
    Recorder& r = SceneObject::Create("o").AddComponent<Recorder>(log, std::to_string(i));
    r.onUpdate = [&order, i] { order.push_back(i); };
    all.push_back(&r);
  }
  // Two neighbours leave a gap two wide, and the last index leaves one with nothing behind it to
  // move up.
  const std::vector<int> leaving = {3, 70, 71, COUNT - 1};
  for (int i : leaving) all[static_cast<size_t>(i)]->Object().Destroy();
  // The leaving objects still update in this frame and are removed at its end, so the order it
  // recorded is thrown away.
  Frames(1);
  order.clear();
  // Three of the removed objects came before number 100, so closing the gaps moves it from place
  // 100 to 97, while number 2 lies before the first gap and stays put. A toggle that used the old
  // place would hit another component.
  all[100]->SetEnabled(false);
  all[2]->Object().SetActive(false);
  Frames(1);
  std::vector<int> expected;
  for (int i = 0; i < COUNT; ++i) {
    const bool gone = std::find(leaving.begin(), leaving.end(), i) != leaving.end();
    if (!gone && i != 100 && i != 2) expected.push_back(i);
  }
  EXPECT_EQ(order, expected);
  order.clear();
  all[100]->SetEnabled(true);
  Frames(1);
  // Number 100 has to return between 99 and 101. Enabling gives back the place from creation and
  // does not append at the end.
  expected.insert(std::lower_bound(expected.begin(), expected.end(), 100), 100);
  EXPECT_EQ(order, expected);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameChildrenFirst) {
  SceneObject& parent = SceneObject::Create("parent");
  SceneObject& child = SceneObject::Create("child", &parent.GetTransform());
  Recorder& pr = parent.AddComponent<Recorder>(log, "parent");
  int parentUpdates = 0;
  pr.onUpdate = [&] { ++parentUpdates; };
  child.AddComponent<Recorder>(log, "child");
  Frames(1);
  TakeLog();
  // The plain references dangle once the frame has ended, so what happens afterwards is read
  // through these.
  Ref<SceneObject> parentRef(&parent);
  Ref<SceneObject> childRef(&child);
  Ref<Recorder> componentRef(&pr);

  parent.Destroy();
  EXPECT_TRUE(parent.IsDestroying());
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_TRUE(parentRef);  // still there until the frame ends
  Frames(1);
  EXPECT_EQ(parentUpdates, 2);  // its last frame still ran
  // Destroying the parent takes the child along without a call of its own, and both are disabled
  // before they are destroyed.
  EXPECT_EQ(TakeLog(), (Log{"child disable", "child destroy", "parent disable", "parent destroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(componentRef);
  EXPECT_EQ(parentRef.Get(), nullptr);
  EXPECT_EQ(engine().GetWorld().ObjectCount(), 0);
  EXPECT_TRUE(engine().GetWorld().ActiveScene().Roots().empty());
}

TEST_F(LifecycleTest, DestroyingAChildLeavesTheParentWithoutIt) {
  SceneObject& parent = SceneObject::Create("parent");
  SceneObject& a = SceneObject::Create("a", &parent.GetTransform());
  SceneObject& b = SceneObject::Create("b", &parent.GetTransform());
  a.Destroy();
  a.Destroy();  // twice is harmless
  Frames(1);
  ASSERT_EQ(parent.GetTransform().ChildCount(), 1);
  // Child b moves from index 1 to 0, as the list of children closes up.
  EXPECT_EQ(parent.GetTransform().GetChild(0), &b.GetTransform());
  EXPECT_EQ(engine().GetWorld().ObjectCount(), 2);
}

TEST_F(LifecycleTest, ObjectsNeverActivatedAreRemovedWithoutOnDestroy) {
  SceneObject& o = SceneObject::Create("o");
  // Switched off before the component is added, so Awake does not run, and a component that was
  // not awakened gets no OnDestroy either.
  o.SetActive(false);
  o.AddComponent<Recorder>(log, "o");
  o.Destroy();
  Frames(1);
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(engine().GetWorld().ObjectCount(), 0);
}

TEST_F(LifecycleTest, OnDestroyMayDestroyMoreObjectsInTheSameFrame) {
  class Chain : public Component {
   public:
    explicit Chain(SceneObject* next) : next(next) {}
    void OnDestroy() override {
      // This request is made while the frame's removals are already under way. A single frame has
      // to clear both objects, so requests that arrive during the removal are handled in it too.
      if (next) next->Destroy();
    }
    SceneObject* next;
  };
  SceneObject& last = SceneObject::Create("last");
  SceneObject& first = SceneObject::Create("first");
  first.AddComponent<Chain>(&last);
  Ref<SceneObject> lastRef(&last);
  first.Destroy();
  Frames(1);
  EXPECT_FALSE(lastRef);
  EXPECT_EQ(engine().GetWorld().ObjectCount(), 0);
}

TEST_F(LifecycleTest, SubscriptionsBoundToAnObjectEndWithIt) {
  SceneObject& o = SceneObject::Create("o");
  Recorder& r = o.AddComponent<Recorder>(log, "o");
  int disposed = 0;
  // The function given to a Subscription runs when the subscription ends. One is bound to the
  // object and one to its component, and removing the object ends both.
  Subscription(std::function<void()>([&] { ++disposed; })).AddTo(o);
  Subscription(std::function<void()>([&] { ++disposed; })).AddTo(r);
  o.Destroy();
  EXPECT_EQ(disposed, 0);
  Frames(1);
  EXPECT_EQ(disposed, 2);
}

TEST_F(LifecycleTest, ComponentLookupsSkipInactiveObjectsUnlessAsked) {
  SceneObject& root = SceneObject::Create("root");
  SceneObject& off = SceneObject::Create("off", &root.GetTransform());
  SceneObject& on = SceneObject::Create("on", &root.GetTransform());
  off.SetActive(false);
  Recorder& hiddenOne = off.AddComponent<Recorder>(log, "off");
  Recorder& shownOne = on.AddComponent<Recorder>(log, "on");
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &shownOne);
  // The inactive object was created first, so it comes first among the children and is found ahead
  // of the active one.
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &hiddenOne);
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
  // The search upwards begins with the object itself, which is why a component on it counts.
  EXPECT_EQ(on.GetComponentInParent<Recorder>(), &shownOne);
  EXPECT_EQ(root.GetComponentInParent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, WhatOnDestroyAddsToALeavingObjectLeavesWithIt) {
  class Spawner : public Component {
   public:
    explicit Spawner(Log& log) : log(log) {}

   protected:
    void OnDestroy() override {
      // Both additions go to an object that is already being removed. If the removal overlooked
      // them, the child would outlive its parent and the object count below would not be zero.
      SceneObject& child = SceneObject::Create("late child", &GetTransform());
      child.AddComponent<Recorder>(log, "late child");
      Object().AddComponent<Recorder>(log, "late component");
    }

   private:
    Log& log;
  };
  SceneObject& o = SceneObject::Create("o");
  o.AddComponent<Spawner>(log);
  o.Destroy();
  Frames(1);
  EXPECT_EQ(engine().GetWorld().ObjectCount(), 0);
  EXPECT_TRUE(engine().GetWorld().ActiveScene().Roots().empty());
  // Both got their whole lifecycle; their mutual order is not promised.
  EXPECT_THAT(TakeLog(), ::testing::UnorderedElementsAre(
                             "late child awake", "late child enable", "late component awake",
                             "late component enable", "late child disable", "late child destroy",
                             "late component disable", "late component destroy"));
}

// Active in the hierarchy as the parents say, walked up each time: what the cached flag and
// the world's list of components to update must always agree with.
bool ActiveByWalkingUp(const SceneObject& o) {
  // The object's own switch is tested first, then one parent after another; the walk ends above
  // the root, where there is nothing left to say no.
  for (const Transform* t = &o.GetTransform(); t; t = t->Parent()) {
    if (!t->Object().ActiveSelf()) return false;
  }
  return true;
}

TEST_F(LifecycleTest, CachedActivationAndUpdatesFollowEveryToggleAndReparenting) {
  constexpr int COUNT = 7;
  std::vector<SceneObject*> objects;
  std::vector<Recorder*> recorders;
  for (int i = 0; i < COUNT; ++i) {
    // A forest: 0 and 1 are roots, the others start under an earlier one.
    Transform* parent = i < 2 ? nullptr : &objects[static_cast<size_t>(i / 2 - 1)]->GetTransform();
    // With i / 2 - 1 as the parent, objects 2 and 3 go under 0, 4 and 5 under 1, and 6 under 2, so
    // each parent exists before its children.
    objects.push_back(&SceneObject::Create("o" + std::to_string(i), parent));
    recorders.push_back(&objects.back()->AddComponent<Recorder>(log, std::to_string(i)));
  }
  Frames(1);
  // A fixed pseudo-random walk of toggles and moves, loops refused by SetParent included.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t bound) {
    // Unsigned arithmetic wraps on overflow, so the walk is the same in each run. The upper half
    // of the seed is used because the low bits of such a generator repeat in short cycles.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % bound;
  };
  for (int step = 0; step < 300; ++step) {
    SceneObject& o = *objects[next(COUNT)];
    const uint32_t what = next(4);
    if (what == 0) {
      o.SetActive(!o.ActiveSelf());
    } else if (what == 1) {
      o.GetTransform().SetParent(nullptr);
    } else {
      // The chosen parent may be the object itself or one below it, which is the refused case. The
      // second argument is true for 2 and false for 3, so both kinds of move are walked.
      o.GetTransform().SetParent(&objects[next(COUNT)]->GetTransform(), what == 2);
    }
    std::vector<int> before;
    // Taken after the change and before the frame, so the difference below is exactly what this
    // one frame ran.
    for (Recorder* r : recorders) before.push_back(r->updates);
    Frames(1);
    for (int i = 0; i < COUNT; ++i) {
      const SceneObject& each = *objects[static_cast<size_t>(i)];
      SCOPED_TRACE("step " + std::to_string(step) + ", object " + std::to_string(i));
      ASSERT_EQ(each.ActiveInHierarchy(), ActiveByWalkingUp(each));
      // Exactly one update if active and none otherwise, so a component visited twice fails as
      // well as one left out.
      ASSERT_EQ(recorders[static_cast<size_t>(i)]->updates - before[static_cast<size_t>(i)],
                ActiveByWalkingUp(each) ? 1 : 0);
    }
  }
}

// Handlers run once every flag below the change is already right.
TEST_F(LifecycleTest, HandlersSeeTheWholeSubtreeAlreadyChanged) {
  class Watcher : public Component {
   public:
    explicit Watcher(std::vector<bool>& seen) : seen(seen) {}
    SceneObject* watched = nullptr;

   protected:
    void OnEnable() override {
      // Does nothing until an object to watch is set.
      if (watched) seen.push_back(watched->ActiveInHierarchy());
    }
    void OnDisable() override {
      if (watched) seen.push_back(watched->ActiveInHierarchy());
    }

   private:
    std::vector<bool>& seen;
  };
  std::vector<bool> seen;
  SceneObject& root = SceneObject::Create("root");
  SceneObject& child = SceneObject::Create("child", &root.GetTransform());
  SceneObject& grandchild = SceneObject::Create("grandchild", &child.GetTransform());
  // AddComponent has already enabled the watcher before the object to watch is assigned, so that
  // first enabling leaves no entry in the list.
  root.AddComponent<Watcher>(seen).watched = &grandchild;
  root.SetActive(false);
  root.SetActive(true);
  SceneObject& off = SceneObject::Create("off");
  off.SetActive(false);
  root.GetTransform().SetParent(&off.GetTransform());
  // The root's handler comes before those of its children, so a flag set only as the walk goes
  // down would still show its old value for the grandchild.
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

// A change made by an update ahead of the walk counts in the same frame, one behind it from
// the next frame on: the frame asks each component in creation order as it reaches it.
TEST_F(LifecycleTest, ChangesMadeDuringTheFrameCountWhereTheWalkHasNotBeenYet) {
  // TurnOff and TurnOn use the object's switch, Disable and Enable the component's own; both kinds
  // have to follow the same timing.
  enum class Change { TurnOff, TurnOn, Disable, Enable };
  struct Case {
    const char* name;
    Change change;
    bool targetFirst;   // the target was created before the component that changes it
    int targetUpdates;  // in the frame of the change
  };
  const Case cases[] = {
      {.name = "off ahead", .change = Change::TurnOff, .targetFirst = false, .targetUpdates = 0},
      {.name = "off behind", .change = Change::TurnOff, .targetFirst = true, .targetUpdates = 1},
      {.name = "on ahead", .change = Change::TurnOn, .targetFirst = false, .targetUpdates = 1},
      {.name = "on behind", .change = Change::TurnOn, .targetFirst = true, .targetUpdates = 0},
      {.name = "disabled ahead",
       .change = Change::Disable,
       .targetFirst = false,
       .targetUpdates = 0},
      {.name = "disabled behind",
       .change = Change::Disable,
       .targetFirst = true,
       .targetUpdates = 1},
      {.name = "enabled ahead", .change = Change::Enable, .targetFirst = false, .targetUpdates = 1},
      {.name = "enabled behind", .change = Change::Enable, .targetFirst = true, .targetUpdates = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh engine, so the creation order inside it depends on targetFirst alone
    // and no component of the previous case runs along.
    Engine::Reset();
    SceneObject* targetObject = nullptr;
    Recorder* target = nullptr;
    auto makeTarget = [&] {
      targetObject = &SceneObject::Create("target");
      target = &targetObject->AddComponent<Recorder>(log, "target");
    };
    if (c.targetFirst) makeTarget();
    Recorder& changer = SceneObject::Create("changer").AddComponent<Recorder>(log, "changer");
    if (!c.targetFirst) makeTarget();
    // Both have started before the change.
    Frames(1);
    const bool endsOn = c.change == Change::TurnOn || c.change == Change::Enable;
    // A target that is to be switched on has to be off first. It is switched off only after its
    // first frame, so the start is already behind it and only updates are left to count.
    if (c.change == Change::TurnOn) targetObject->SetActive(false);
    if (c.change == Change::Enable) target->SetEnabled(false);
    bool done = false;
    changer.onUpdate = [&] {
      // The change is made in one frame only; the second frame then shows the state it settled
      // into.
      if (done) return;
      done = true;
      if (c.change == Change::TurnOff) targetObject->SetActive(false);
      if (c.change == Change::TurnOn) targetObject->SetActive(true);
      if (c.change == Change::Disable) target->SetEnabled(false);
      if (c.change == Change::Enable) target->SetEnabled(true);
    };
    const int before = target->updates;
    Frames(1);
    EXPECT_EQ(target->updates - before, c.targetUpdates);
    Frames(1);
    // Turned on behind the walk, the target gets 0 updates and then 1; turned on ahead, 1 and then
    // 1. Turned off behind, it gets its 1 update and then none.
    EXPECT_EQ(target->updates - before, c.targetUpdates + (endsOn ? 1 : 0));
    TakeLog();
  }
}

// A component that only starts (its Update is the base's) is no longer visited once it has
// run, yet starts when it first becomes active, however late that is.
TEST_F(LifecycleTest, StartOnlyComponentsStartOnceWheneverTheyFirstRun) {
  class StartOnly : public Component {
   public:
    int starts = 0;

   protected:
    void Start() override { ++starts; }
  };
  SceneObject& early = SceneObject::Create("early");
  StartOnly& a = early.AddComponent<StartOnly>();
  SceneObject& late = SceneObject::Create("late");
  late.SetActive(false);
  // The three cover the ways to a first start: the first component runs at once, this one waits
  // for its object, and the third waits for its own switch on an object that is already running.
  StartOnly& b = late.AddComponent<StartOnly>();
  StartOnly& c = early.AddComponent<StartOnly>();
  c.SetEnabled(false);
  Frames(3);
  EXPECT_EQ(a.starts, 1);
  EXPECT_EQ(b.starts, 0);
  EXPECT_EQ(c.starts, 0);
  late.SetActive(true);
  c.SetEnabled(true);
  // Toggles the object of a component that has already started, which must not start it a second
  // time.
  early.SetActive(false);
  early.SetActive(true);
  Frames(3);
  EXPECT_EQ(a.starts, 1);
  EXPECT_EQ(b.starts, 1);
  EXPECT_EQ(c.starts, 1);
}

}  // namespace
}  // namespace tw

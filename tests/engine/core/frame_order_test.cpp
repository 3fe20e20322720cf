#include <algorithm>
#include <string>
#include <vector>

#include "engine/reactive/reactive_scheduler.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

using Log = std::vector<std::string>;

// Records its own Update and OnDestroy into a shared log, tagged with the frame number.
class Recorder : public Component {
 public:
  Recorder(Log& log, std::string tag) : log(log), tag(std::move(tag)) {}
  std::function<void()> onUpdate;

 protected:
  void Start() override { Write("start"); }
  void Update() override {
    Write("update");
    if (onUpdate) onUpdate();
  }
  void OnDisable() override { Write("disable"); }
  void OnDestroy() override { Write("destroy"); }

 private:
  void Write(const std::string& what) {
    log.push_back(std::to_string(Engine::I().GetTime().FrameCount()) + " " + tag + " " + what);
  }
  Log& log;
  std::string tag;
};

Routine TwoFrames(Log& log) {
  co_await NextFrame{};
  co_await NextFrame{};
  log.push_back(std::to_string(Engine::I().GetTime().FrameCount()) + " routine");
}

// The log outlives the engine's teardown, which still runs OnDestroy.
class FrameOrderTest : public test::EngineTest {
 protected:
  Log log;
};

TEST_F(FrameOrderTest, OneFrameRunsUpdateTimersDelaysRoutinesThenRemovals) {
  auto stamp = [&](const std::string& what) {
    log.push_back(std::to_string(engine().GetTime().FrameCount()) + " " + what);
  };
  SceneObject& victim = SceneObject::Create("victim");
  victim.AddComponent<Recorder>(log, "victim");
  SceneObject& driver = SceneObject::Create("driver");
  Recorder& recorder = driver.AddComponent<Recorder>(log, "driver");
  // Everything below falls due in frame 2; the driver destroys the victim during that Update.
  recorder.onUpdate = [&] {
    if (engine().GetTime().FrameCount() == 2) victim.Destroy();
  };
  ReactiveScheduler& reactive = engine().GetReactive();
  Subscription timer = reactive.Timer(2 * STEP, [&] { stamp("timer"); });
  Subscription delay = reactive.DelayFrame(2, [&] { stamp("delay"); });
  driver.GetComponent<Recorder>()->StartRoutine(TwoFrames(log));

  Frames(2);

  const Log frame2(std::find(log.begin(), log.end(), "2 victim update"), log.end());
  EXPECT_EQ(frame2, (Log{"2 victim update", "2 driver update", "2 timer", "2 delay", "2 routine",
                         "2 victim disable", "2 victim destroy"}));
  // Start ran once, in the first frame, before any Update.
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4),
            (Log{"1 victim start", "1 driver start", "1 victim update", "1 driver update"}));
}

}  // namespace
}  // namespace tw

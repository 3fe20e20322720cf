// Steady frames of the real game scene, drawn into an offscreen GL context with its HUD,
// make no heap allocation: idle, a turn and an undo (each saving the resume record), and the
// clear up to Cleared. Counted with
// a replacement operator new that counts on the test's thread while a phase runs (the GL
// driver's own threads and C allocations are not the game's).

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/game_content.h"
#include "app/move_driver.h"
#include "engine/render/gl_support.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "game/flow/game_scene.h"
#include "game/input/input_router.h"
#include "game/stage_data/resume_record.h"
#include "game/stage_data/select_scene_argument.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"
#include "support/game_fixture.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
const std::thread::id testThread = std::this_thread::get_id();

void CountOne() {
  if (counting.load(std::memory_order_relaxed) && std::this_thread::get_id() == testThread) {
    allocations.fetch_add(1, std::memory_order_relaxed);
  }
}

void* Allocate(std::size_t size) {
  CountOne();
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

// The deletes free what these news took from malloc; GCC cannot see that pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace tw {
namespace {

using State = GameStateHandler::GameState;

// Heap allocations made by `run` on this thread.
template <class F>
long Count(F&& run) {
  allocations = 0;
  counting = true;
  run();
  counting = false;
  return allocations.load();
}

class SteadyFrameAllocationTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The counter must be the one in use, or every figure below reads zero.
    const long probe = Count([] { delete new int(1); });
    if (probe != 1) GTEST_SKIP() << "operator new is not the counting one here";
    gl = std::make_unique<test::OffscreenGl>();
    if (!gl->Ready()) GTEST_SKIP() << "no offscreen GL context";
    engine().SetRenderer(&gl->Renderer());
  }
  void TearDown() override {
    engine().SetRenderer(nullptr);
    GameTest::TearDown();
    gl.reset();
  }

  // The shipped stage's stored solution, one token per move.
  std::vector<MoveToken> Answer(const GameContent& content, IdSet id) {
    std::vector<MoveToken> moves;
    for (InputType input : content.stages->GetStageData(id)->AnswerInputs) {
      moves.push_back(MoveTokenOf(input));
    }
    return moves;
  }
  // Issues the token and runs frames until the game has taken it up and finished with it.
  void Play(MoveToken token) {
    const int settle = MoveDriver::Issue(token);
    Frames(settle);
    ASSERT_GE(FramesUntil([] { return !InputRouter::IsActionDoing(); }, 600), 0);
    Frames(1);
  }
  // Objects and components of the loaded scenes.
  static size_t SceneParts() {
    size_t n = 0;
    World& world = Engine::I().GetWorld();
    for (Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
      for (SceneObject* root : scene->Roots()) {
        n += root->GetComponentsInChildren<Component>(true).size() + ObjectsUnder(*root);
      }
    }
    return n;
  }
  static size_t ObjectsUnder(SceneObject& o) {
    size_t n = 1;
    for (Transform* child : o.GetTransform().Children()) n += ObjectsUnder(child->Object());
    return n;
  }
  static MoveToken Token(MoveToken::Kind kind) {
    MoveToken t;
    t.kind = kind;
    return t;
  }

  std::unique_ptr<test::OffscreenGl> gl;
};

TEST_F(SteadyFrameAllocationTest, IdleTurnUndoAndClearFramesAllocateNothing) {
  std::string error;
  std::optional<GameContent> content = GameContent::Load(GameContent::DefaultStagesFile(), error);
  ASSERT_TRUE(content) << error;
  const IdSet stage{1, 2, 0};
  const std::vector<MoveToken> answer = Answer(*content, stage);
  ASSERT_GE(answer.size(), 3u);
  ASSERT_TRUE(BootGame(std::move(*content), stage));
  DropTutorials();
  ASSERT_GE(FramesUntilState(State::Play, 600), 0);

  // One of everything first: pools and buffers grow to what the stage needs, and the GL
  // driver compiles what it draws. A whole clear, which ends on stage select, then the
  // stage again.
  for (const MoveToken& move : answer) Play(move);
  ASSERT_GE(FramesUntilState(State::Cleared, 1200), 0);
  ASSERT_GE(FramesUntil(
                [] {
                  return Engine::I().GetWorld().ActiveScene().Name() ==
                         std::string(SELECT_SCENE_NAME);
                },
                1200),
            0);
  Frames(60);
  GameScene::ChangeScene({stage});
  ASSERT_GE(FramesUntilState(State::Play, 1200), 0);
  DropTutorials();
  for (size_t i = 0; i + 1 < answer.size(); ++i) Play(answer[i]);
  Play(Token(MoveToken::Kind::Undo));
  Play(Token(MoveToken::Kind::Retry));
  ASSERT_GE(FramesUntilState(State::Play, 600), 0);
  Frames(120);

  EXPECT_EQ(Count([&] { Frames(120); }), 0) << "idle";

  // Every turn and undo saves the resume record (or deletes it, back at the start): its text,
  // its file names and the hand-over to the writer's thread must all be made without the
  // heap, each frame of them. The check waits for that thread, outside the count.
  auto recordHolds = [](size_t moves) {
    ResumeRecordFile::Flush();
    const ResumeRecordFile::Read read = ResumeRecordFile::Load();
    return moves == 0 ? read.state == ResumeRecordFile::ReadState::Missing
                      : read.record && read.record->moves.size() == moves;
  };
  const MoveToken undo = Token(MoveToken::Kind::Undo);
  struct Step {
    const char* what;
    MoveToken token;
    size_t movesAfter;
  };
  std::vector<Step> steps = {
      {.what = "the first turn (the record is made)", .token = answer[0], .movesAfter = 1},
      {.what = "an undo back to the start (the record goes)", .token = undo, .movesAfter = 0},
  };
  for (size_t i = 0; i + 1 < answer.size(); ++i) {
    steps.push_back({.what = "a turn", .token = answer[i], .movesAfter = i + 1});
  }
  steps.push_back({.what = "an undo (the record is saved shorter)",
                   .token = undo,
                   .movesAfter = answer.size() - 2});
  steps.push_back({.what = "a turn after an undo",
                   .token = answer[answer.size() - 2],
                   .movesAfter = answer.size() - 1});
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(Count([&] { Play(step.token); }), 0);
    ASSERT_EQ(UndoManager::StepCount(), static_cast<int>(step.movesAfter));
    EXPECT_TRUE(recordHolds(step.movesAfter)) << "the record does not follow the history";
  }
  EXPECT_EQ(Count([&] { Frames(60); }), 0) << "idle after the turns";

  // The clear, from the goal reached to Cleared: the finale makes its burst and bell objects,
  // and blocks the rising body uncovers get their see-through fader; every frame that adds
  // no object or component (nor follows one that did) allocates nothing.
  MoveDriver::Issue(answer.back());
  ASSERT_GE(FramesUntilState(State::Clear, 600), 0);
  size_t parts = SceneParts();
  bool newBefore = false;
  int frames = 0;
  int counted = 0;
  long clearAllocations = 0;
  while (GameStateHandler::Current() != State::Cleared && frames < 1200) {
    const long n = Count([&] { Frames(1); });
    const size_t now = SceneParts();
    const bool somethingNew = now > parts;
    parts = now;
    if (!somethingNew && !newBefore) {
      clearAllocations += n;
      ++counted;
    }
    newBefore = somethingNew;
    ++frames;
  }
  EXPECT_EQ(GameStateHandler::Current(), State::Cleared);
  EXPECT_GT(counted, frames / 2);
  EXPECT_EQ(clearAllocations, 0) << "over " << counted << " of the clear's " << frames << " frames";
}

}  // namespace
}  // namespace tw

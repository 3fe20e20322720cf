#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/kit/renderer_switch.h"
#include "common/services/audio/se_manager.h"
#include "common/services/scene_base.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "game/blocks/cutter_block_controller.h"
#include "game/blocks/fusion_block_controller.h"
#include "game/blocks/lifted_block_controller.h"
#include "game/flow/resume_controller.h"
#include "game/input/input_router.h"
#include "game/model/player_model.h"
#include "game/player/player_block_controller.h"
#include "game/stage_data/resume_record.h"
#include "game/stage_data/select_scene_argument.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"
#include "support/full_disk.h"
#include "support/game_fixture.h"
#include "support/slow_saves.h"

namespace tw {
namespace {

using State = GameStateHandler::GameState;

// Fuses, stands up, is cut, rides a lift, falls off the edge: most of what a turn changes.
const std::vector<std::string> BUSY_STAGE = {"####>#\n##L###\n######", "P.F...\n......\n......"};

glm::ivec3 Rounded(const glm::vec3& p) {
  return glm::ivec3(glm::round(p * 1000.0f));
}

bool Shown(const RendererSwitch* mesh) {
  return mesh && mesh->IsOn() && mesh->Object().ActiveInHierarchy();
}

// What the player can see and what the next undo works on.
struct Snapshot {
  State state = State::None;
  int steps = 0;
  GridPos player{0};
  OptionalGridPos partner;
  glm::ivec3 cubeAt{0};
  bool cubeShown = false;
  glm::ivec3 partnerAt{0};
  bool partnerShown = false;
  bool cutterUp = false;
  glm::ivec3 platformAt{0};
  bool platformLit = false;
  bool operator==(const Snapshot&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
  auto cell = [&out](const glm::ivec3& p) { out << "(" << p.x << "," << p.y << "," << p.z << ")"; };
  out << GameStateHandler::StateName(s.state) << " steps " << s.steps << " player ";
  cell(s.player);
  if (s.partner) {
    out << " partner ";
    cell(*s.partner);
  }
  out << " cube ";
  cell(s.cubeAt);
  out << (s.cubeShown ? " shown" : " hidden") << " fusion block ";
  cell(s.partnerAt);
  out << (s.partnerShown ? " shown" : " hidden") << (s.cutterUp ? " blade up" : " blade down")
      << " platform ";
  cell(s.platformAt);
  return out << (s.platformLit ? " lit" : " spent");
}

class ResumeInSceneTest : public test::GameTest {
 protected:
  // The game as a new start finds it: a fresh engine and hubs on the same data folder.
  bool Restart(const std::vector<std::string>& layers = BUSY_STAGE) {
    Engine::Reset();
    ForgetProcessState(/*keepResumeRecord=*/true);
    sounds = 0;
    if (!BootGame({{{1, 1, 0}, layers}}, {1, 1, 0})) {
      ADD_FAILURE() << "the stage was not built";
      return false;
    }
    DropTutorials();
    if (SEManager* se = SEManager::I()) {
      se->OnPlayed().Subscribe([this](const SEClipName&) { ++sounds; }).AddTo(se->Object());
    }
    const bool inPlay =
        FramesUntil([] { return GameStateHandler::IsPlayingOrGameOver(); }, 200) >= 0;
    EXPECT_TRUE(inPlay) << GameStateHandler::StateName(GameStateHandler::Current());
    return inPlay;
  }

  Snapshot Now() {
    Snapshot s;
    s.state = GameStateHandler::Current();
    s.steps = UndoManager::StepCount();
    const PlayerModel* model = ModelProvider::PlayerModel();
    s.player = model->OriginalPlayerPos();
    s.partner = model->FusionedPlayerPos();
    if (auto* cube = dynamic_cast<PlayerBlockController*>(model->OriginalPlayer())) {
      s.cubeAt = Rounded(cube->GetTransform().Position());
      s.cubeShown = Shown(cube->MeshRenderer()) && !cube->KillEffect()->ActiveSelf();
    }
    if (FusionBlockController* partner = Find<FusionBlockController>()) {
      s.partnerAt = Rounded(partner->GetTransform().Position());
      s.partnerShown = Shown(partner->MeshRenderer()) && !partner->KillEffect()->ActiveSelf();
    }
    if (CutterBlockController* cutter = Find<CutterBlockController>()) {
      s.cutterUp = cutter->IsCutterUp();
    }
    if (LiftedBlockController* platform = Find<LiftedBlockController>()) {
      s.platformAt = Rounded(platform->GetTransform().Position());
      s.platformLit = platform->IsLightOn();
    }
    return s;
  }

  // Plays `keys` (Z undoes), skipping moves while the game is lost; returns the snapshots
  // of the undo history as playing left it, the start first.
  std::vector<Snapshot> Play(const std::vector<Key>& keys) {
    std::vector<Snapshot> history{Now()};
    for (Key key : keys) {
      const int before = UndoManager::StepCount();
      if (key == Key::Z) {
        Tap(key);
        Frames(2);
      } else if (GameStateHandler::IsPlaying()) {
        EXPECT_TRUE(PlayTurn(key));
      }
      const int after = UndoManager::StepCount();
      if (after > before) history.push_back(Now());
      if (after < before) history.pop_back();
    }
    return history;
  }

  // Undoes one step at a time back to the start, each time comparing with `history`.
  void ExpectUndoHistory(const std::vector<Snapshot>& history) {
    for (size_t k = history.size() - 1; k > 0; --k) {
      SCOPED_TRACE("undo back to step " + std::to_string(k - 1));
      Tap(Key::Z);
      Frames(2);
      EXPECT_EQ(Now(), history[k - 1]);
    }
    Tap(Key::Z);
    Frames(2);
    EXPECT_EQ(Now(), history.front()) << "an undo past the start changes nothing";
  }

  // The record is written off the game's thread: the check waits for it first.
  static bool RecordExists() {
    ResumeRecordFile::Flush();
    return std::filesystem::exists(ResumeRecordFile::Path());
  }

  int sounds = 0;
};

TEST_F(ResumeInSceneTest, ARestartRestoresThePositionAndTheWholeUndoHistoryAsPlayingLeftThem) {
  ASSERT_TRUE(Restart());
  const int startSounds = sounds;
  const std::vector<Snapshot> history =
      Play({Key::Right, Key::Right, Key::Right, Key::Down, Key::Z, Key::Up, Key::Left, Key::Left,
            Key::Down, Key::Z, Key::Down, Key::Right, Key::Up});
  ASSERT_GE(history.size(), 5u) << "the moves should leave a few steps to undo";
  const Snapshot left = Now();
  ASSERT_EQ(left, history.back());
  ASSERT_TRUE(RecordExists());

  LogCapture log;
  ASSERT_TRUE(Restart());
  EXPECT_EQ(Now(), left);
  // The start sounds as ever; the replayed turns are silent.
  EXPECT_EQ(sounds, startSounds);
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
  ExpectUndoHistory(history);
  // Undone to the start: nothing is left to resume.
  EXPECT_FALSE(RecordExists());
}

TEST_F(ResumeInSceneTest, ALostGameComesBackLostAndItsUndoBringsThePlayBack) {
  const std::vector<std::string> spine = {"####S", "P.F.."};
  ASSERT_TRUE(Restart(spine));
  const std::vector<Snapshot> history = Play({Key::Right, Key::Right, Key::Right});
  ASSERT_EQ(GameStateHandler::Current(), State::GameOver);
  ASSERT_EQ(history.size(), 4u);

  ASSERT_TRUE(Restart(spine));
  EXPECT_EQ(Now(), history.back());
  EXPECT_FALSE(Now().cubeShown);
  ExpectUndoHistory(history);
}

TEST_F(ResumeInSceneTest, PlayGoesOnFromTheRestoredPositionAsIfTheGameHadNeverClosed) {
  ASSERT_TRUE(Restart());
  // Fused and stood up; tipping back left is a move from there.
  const std::vector<Snapshot> played = Play({Key::Right, Key::Right});
  ASSERT_EQ(played.size(), 3u);
  ASSERT_EQ(played.back().state, State::Play);
  ASSERT_TRUE(Restart());
  ASSERT_EQ(Now(), played.back());
  // The first move after the restore is the third step.
  ASSERT_TRUE(PlayTurn(Key::Left));
  EXPECT_EQ(UndoManager::StepCount(), 3);
  Tap(Key::Z);
  Frames(2);
  EXPECT_EQ(Now(), played.back());
}

TEST_F(ResumeInSceneTest, RetryAClearOrAnotherStageDiscardsTheRecord) {
  // 1-1: fused after one move, upright on the goal after two. 1-2: a plain floor.
  const std::vector<test::CatalogueStage> stages = {{{1, 1, 0}, {"###G", "P.F."}},
                                                    {{1, 2, 0}, {"###\n###", "P..\n..."}}};
  enum class Act { Retry, Clear, NextStage, Nothing };
  struct Case {
    const char* name;
    Act act;
    IdSet restartOn;
  };
  const Case cases[] = {
      {.name = "retry", .act = Act::Retry, .restartOn = {1, 1, 0}},
      {.name = "a clear", .act = Act::Clear, .restartOn = {1, 1, 0}},
      {.name = "the next stage", .act = Act::NextStage, .restartOn = {1, 1, 0}},
      {.name = "another stage after a restart", .act = Act::Nothing, .restartOn = {1, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    ForgetProcessState();
    ASSERT_TRUE(BootGame(stages, {1, 1, 0}));
    DropTutorials();
    ASSERT_GE(FramesUntilState(State::Play, 200), 0);
    ASSERT_TRUE(PlayTurn(Key::Right));
    ASSERT_TRUE(RecordExists());
    switch (c.act) {
      case Act::Retry:
        GameStateHandler::OnRetry();
        Frames(2);
        break;
      case Act::Clear:
        ASSERT_TRUE(PlayTurn(Key::Right));
        ASSERT_EQ(GameStateHandler::Current(), State::Clear);
        break;
      case Act::NextStage:
        GameStateHandler::OnNextStage();
        Frames(2);
        break;
      case Act::Nothing:
        break;
    }
    Engine::Reset();
    ForgetProcessState(/*keepResumeRecord=*/true);
    ASSERT_TRUE(BootGame(stages, c.restartOn));
    DropTutorials();
    ASSERT_GE(FramesUntilState(State::Play, 200), 0);
    EXPECT_EQ(UndoManager::StepCount(), 0);
    EXPECT_FALSE(RecordExists());
  }
}

TEST_F(ResumeInSceneTest, ARecordThatNoLongerFitsItsStageIsDroppedWithAWarningAndNotApplied) {
  ASSERT_TRUE(Restart({"####", "P.F."}));
  const GridPos spawn = Now().player;
  Play({Key::Right, Key::Right});
  ASSERT_TRUE(RecordExists());
  // The catalogue changed: a wall where the second move went.
  const std::vector<std::string> changed = {"####", "P.F#"};
  LogCapture log;
  ASSERT_TRUE(Restart(changed));
  EXPECT_EQ(UndoManager::StepCount(), 0);
  EXPECT_EQ(Now().player, spawn);
  EXPECT_FALSE(RecordExists());
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  bool named = false;
  for (const LogEntry& e : log.Entries()) {
    named |= e.message.find("stage 1-1 is dropped: move 2 (XPlus)") != std::string::npos;
  }
  EXPECT_TRUE(named);
  // The stage goes on from its start and is recorded afresh.
  ASSERT_TRUE(PlayTurn(Key::Right));
  EXPECT_TRUE(RecordExists());
}

TEST_F(ResumeInSceneTest, ASaveThatFailsKeepsTheLastRecordWholeAndIsReportedOnce) {
  ASSERT_TRUE(Restart());
  ASSERT_TRUE(PlayTurn(Key::Right));
  // The first record is on disk before the disk fills.
  ResumeRecordFile::Flush();
  LogCapture log;
  {
    const test::FullDisk full;
    ASSERT_TRUE(PlayTurn(Key::Right));
    ResumeRecordFile::Flush();
    ASSERT_TRUE(PlayTurn(Key::Left));
    // Both writes are tried while the disk is full.
    ResumeRecordFile::Flush();
    EXPECT_EQ(UndoManager::StepCount(), 3) << "the game goes on";
  }
  const ResumeRecordFile::Read read = ResumeRecordFile::Load();
  ASSERT_EQ(read.state, ResumeRecordFile::ReadState::Read) << read.error;
  EXPECT_EQ(read.record->moves.size(), 1u);
  // With room again the next turn writes the whole history, and the failure has been told.
  ASSERT_TRUE(PlayTurn(Key::Right));
  EXPECT_EQ(ResumeRecordFile::Load().record->moves.size(), 4u);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  bool named = false;
  for (const LogEntry& e : log.Entries()) {
    named |= e.message.find(ResumeRecordFile::FILE_NAME) != std::string::npos;
  }
  EXPECT_TRUE(named) << "the message names the file";
}

// The record is written off the game's thread and each write takes its time here: whatever
// way the game is left, what is on disk afterwards is what the last turn, undo, retry or
// clear asked for, as if each had been written at once.
TEST_F(ResumeInSceneTest, LeavingTheGameLeavesTheRecordTheLastStepAskedFor) {
  // 1-1: fused after one move, upright on the goal after two. 1-2: a plain floor.
  const std::vector<test::CatalogueStage> stages = {{{1, 1, 0}, {"###G", "P.F."}},
                                                    {{1, 2, 0}, {"####\n####", "P...\n...."}}};
  enum class Leave { Quit, Select };
  struct Case {
    const char* name;
    IdSet stage;
    std::vector<Key> keys;
    Leave leave;
    // Moves in the record afterwards; 0 for none.
    size_t moves;
  };
  const Case cases[] = {
      {.name = "a turn, then quit",
       .stage = {1, 2, 0},
       .keys = {Key::Right},
       .leave = Leave::Quit,
       .moves = 1},
      {.name = "turns, then stage select",
       .stage = {1, 2, 0},
       .keys = {Key::Right, Key::Right, Key::Left},
       .leave = Leave::Select,
       .moves = 3},
      {.name = "a turn undone, then quit",
       .stage = {1, 2, 0},
       .keys = {Key::Right, Key::Z},
       .leave = Leave::Quit,
       .moves = 0},
      {.name = "an undo after turns, then quit",
       .stage = {1, 2, 0},
       .keys = {Key::Right, Key::Right, Key::Z},
       .leave = Leave::Quit,
       .moves = 1},
      {.name = "a retry, then quit",
       .stage = {1, 2, 0},
       .keys = {Key::Right, Key::Right, Key::R},
       .leave = Leave::Quit,
       .moves = 0},
      {.name = "a clear, then quit",
       .stage = {1, 1, 0},
       .keys = {Key::Right, Key::Right},
       .leave = Leave::Quit,
       .moves = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    ForgetProcessState();
    ASSERT_TRUE(BootGame(stages, c.stage));
    DropTutorials();
    ASSERT_GE(FramesUntilState(State::Play, 200), 0);
    {
      const test::SlowSaves slow;
      for (Key key : c.keys) {
        if (key == Key::Z || key == Key::R) {
          Tap(key);
          Frames(2);
        } else {
          ASSERT_TRUE(PlayTurn(key));
        }
      }
      if (c.leave == Leave::Select) {
        SceneDoor<SelectSceneArgument>::ChangeScene(SELECT_SCENE_NAME, SelectSceneArgument{});
        ASSERT_GE(FramesUntil(
                      [] {
                        return Engine::I().GetWorld().ActiveScene().Name() ==
                               std::string(SELECT_SCENE_NAME);
                      },
                      600),
                  0);
      }
      // Where every way out ends (a closed window, SIGTERM): the engine with its objects.
      Engine::Reset();
    }
    const ResumeRecordFile::Read read = ResumeRecordFile::Load();
    if (c.moves == 0) {
      EXPECT_EQ(read.state, ResumeRecordFile::ReadState::Missing);
    } else {
      ASSERT_EQ(read.state, ResumeRecordFile::ReadState::Read) << read.error;
      EXPECT_EQ(read.record->moves.size(), c.moves);
    }
  }
}

}  // namespace
}  // namespace tw

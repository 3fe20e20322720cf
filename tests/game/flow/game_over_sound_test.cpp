/*
 * Drives the game state by hand, without a game scene, and checks the music's pitch and the
 * effects played. The fixture creates the music and effects managers and the controller under
 * test, then goes through load and play. Game over is expected to halve the pitch and play one
 * sound, and either play or end to restore the pitch.
 */
#include "game/flow/game_over_sound_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/services/audio/audio_test_clips.h"
#include "common/services/audio/bgm_manager.h"
#include "common/services/audio/se_manager.h"
#include "common/services_fixture.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "game/state/game_state_handler.h"

namespace tw {
namespace {

class GameOverSoundTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // The state handler is static and outlives a test, so it is reset here and again in the
    // teardown.
    GameStateHandler::ResetForTests();
    AudioDevice::I().SetEnabled(false);
    SceneObject& services = SceneObject::Create("SingletonManagerObject");
    services.DontDestroyOnLoad();
    BGMClipDatabase music;
    music.clipDataList.push_back({BGMClipName::MainGame, test::ToneClip(10.0), 0.5f});
    bgm = &services.AddComponent<BGMManager>(music, nullptr, true);
    SEClipDatabase effects;
    effects.clipDataList.push_back({SEClipName::GAME_OVER, test::ToneClip(0.2), 0.5f});
    SEManager& se = services.AddComponent<SEManager>(effects, nullptr, 2);
    played = se.OnPlayed().Subscribe([this](const SEClipName& name) { sounds.push_back(name); });
    // Created before the first state change, so the controller is present for both the load and
    // the play that follow.
    SceneObject::Create("GameOverSound").AddComponent<GameOverSoundController>();
    GameStateHandler::OnLoad({1, 1, 0});
    GameStateHandler::OnPlay();
  }
  void TearDown() override {
    // The callback writes into this fixture, so it is detached before the base class tears down.
    played.Dispose();
    ServicesTest::TearDown();
    GameStateHandler::ResetForTests();
  }
  float Pitch() const { return bgm->Voice()->GetPitch(); }

  BGMManager* bgm = nullptr;
  std::vector<SEClipName> sounds;
  Subscription played;
};

TEST_F(GameOverSoundTest, MusicDropsOnGameOverAndComesBackOnPlayOrEnd) {
  ASSERT_NE(bgm->Voice(), nullptr);
  EXPECT_FLOAT_EQ(Pitch(), 1.0f);
  GameStateHandler::OnGameOver();
  EXPECT_FLOAT_EQ(Pitch(), 0.5f);
  EXPECT_EQ(sounds, std::vector<SEClipName>{SEClipName::GAME_OVER});
  GameStateHandler::OnPlay();  // the lost turn was undone
  EXPECT_FLOAT_EQ(Pitch(), 1.0f);
  GameStateHandler::OnGameOver();
  GameStateHandler::OnEnd();  // back to stage select from the settings panel
  EXPECT_FLOAT_EQ(Pitch(), 1.0f);
  // One sound for each of the two game overs; play and end add none.
  EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(GameOverSoundTest, NoServicesNoTrouble) {
  // Both managers sit on this object, so music and effects go together, and bgm must not be used
  // from here on. The test passes if the state changes below simply return.
  bgm->Object().Destroy();
  Frames(1);
  GameStateHandler::OnGameOver();
  GameStateHandler::OnPlay();
  SUCCEED();
}

}  // namespace
}  // namespace tw

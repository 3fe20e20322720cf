// Plays through the real OpenAL Soft library with its "wave" output, which records what the
// device mixes into a file. OpenAL reads its configuration once per process, so the
// recording runs in a child process of this test program.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/services/audio/audio_test_clips.h"
#include "common/services/audio/bgm_manager.h"
#include "common/services/audio/se_manager.h"
#include "common/services/prefs_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/platform/data_directory.h"
#include "engine/scene/scene_object.h"

extern char** environ;

namespace tw {
namespace {

constexpr const char* MARKS_ENV = "TW_WAVE_TEST_MARKS";

// Moments of the recording, in seconds after the device opened.
struct Marks {
  double effectStart, effectEnd, toneStart, halfPitch, toneEnd;
};

// The child: plays an effect, then a pure test tone as music, halving its pitch midway.
// The wave output mixes in real time, so this part waits on the wall clock while it steps
// the game; what is checked is the recording, not the timing.
TEST(AudioWaveOutputChild, DISABLED_Record) {
  const char* marksPath = std::getenv(MARKS_ENV);
  ASSERT_NE(marksPath, nullptr) << "run by WaveOutputTest only";
  Engine::Reset();
  SetDataDirectory(std::filesystem::path(marksPath).parent_path());
  AudioDevice::I().SetEnabled(true);
  ASSERT_TRUE(AudioDevice::I().EnsureOpen());
  const auto t0 = std::chrono::steady_clock::now();
  auto now = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };
  auto run = [&](double seconds) {
    const double until = now() + seconds;
    while (now() < until) {
      Engine::I().Frame(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  };

  SEClipDatabase effects;
  effects.clipDataList.push_back(
      {SEClipName::FUSION,
       AudioClip::Load(std::filesystem::path(TW_CONTENT_DIR) / "sounds" / "se_fusion.ogg"), 1.0f});
  ASSERT_NE(effects.clipDataList[0].clip, nullptr);
  BGMClipDatabase music;
  music.clipDataList.push_back({BGMClipName::MainGame, test::ToneClip(1.0, 440.0), 0.8f});
  SceneObject& managers = SceneObject::Create("SingletonManagerObject");
  SEManager& se = managers.AddComponent<SEManager>(effects);
  BGMManager& bgm = managers.AddComponent<BGMManager>(music, nullptr, false);

  Marks m{};
  run(0.4);
  m.effectStart = now();
  se.Play(SEClipName::FUSION);
  run(0.5);
  m.effectEnd = now();
  se.Reset();
  run(0.4);
  bgm.Play(BGMClipName::MainGame, 0.0f);
  run(0.05);
  m.toneStart = now();
  run(0.8);
  m.halfPitch = now();
  bgm.ChangePitch(0.5f);
  run(0.8);
  m.toneEnd = now();
  AudioDevice::I().Close();  // finishes the file

  std::ofstream(marksPath) << m.effectStart << ' ' << m.effectEnd << ' ' << m.toneStart << ' '
                           << m.halfPitch << ' ' << m.toneEnd << '\n';
}

struct Recording {
  int rate = 0;
  std::vector<float> mono;
  // Samples from `from` to `to` seconds.
  std::vector<float> Slice(double from, double to) const {
    const auto a = static_cast<size_t>(std::max(0.0, from) * rate);
    const auto b = std::min(mono.size(), static_cast<size_t>(std::max(0.0, to) * rate));
    return a < b ? std::vector<float>(mono.begin() + a, mono.begin() + b) : std::vector<float>{};
  }
};

double Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float x : s) sum += static_cast<double>(x) * x;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Frequency of a pure tone from its upward zero crossings.
double ToneFrequency(const std::vector<float>& s, int rate) {
  int crossings = 0;
  size_t first = 0, last = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      if (crossings == 0) first = i;
      last = i;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  return (crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - first);
}

class WaveOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "tw-wave-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir = templ;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // Runs the child with OpenAL pointed at a configuration that records to `wave`.
  int RunChild(const std::filesystem::path& wave, const std::filesystem::path& marks) {
    const auto conf = dir / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers=wave\n\n[wave]\nfile=" << wave.string() << "\n";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      if (std::strncmp(*e, "ALSOFT_", 7) == 0 ||
          std::strncmp(*e, MARKS_ENV, std::strlen(MARKS_ENV)) == 0) {
        continue;
      }
      env.emplace_back(*e);
    }
    env.push_back("ALSOFT_CONF=" + conf.string());
    env.push_back(std::string(MARKS_ENV) + "=" + marks.string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string also = "--gtest_also_run_disabled_tests";
    std::string filter = "--gtest_filter=AudioWaveOutputChild.DISABLED_Record";
    std::vector<char*> argv{self.data(), also.data(), filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
      return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::filesystem::path dir;
};

TEST_F(WaveOutputTest, TheRecordingHoldsTheEffectAndTheMusicAtHalfPitchAfterChangePitch) {
  const auto wave = dir / "out.wav";
  const auto marksFile = dir / "marks.txt";
  ASSERT_EQ(RunChild(wave, marksFile), 0);
  Marks m{};
  std::ifstream(marksFile) >> m.effectStart >> m.effectEnd >> m.toneStart >> m.halfPitch >>
      m.toneEnd;
  ASSERT_GT(m.toneEnd, 2.0) << "the child left no marks";

  SF_INFO info{};
  SNDFILE* sf = sf_open(wave.string().c_str(), SFM_READ, &info);
  ASSERT_NE(sf, nullptr) << "no recording at " << wave;
  std::vector<float> frames(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(sf, frames.data(), info.frames);
  sf_close(sf);
  Recording rec;
  rec.rate = info.samplerate;
  for (sf_count_t i = 0; i < info.frames; ++i) {
    float sum = 0;
    for (int c = 0; c < info.channels; ++c)
      sum += frames[static_cast<size_t>(i * info.channels + c)];
    rec.mono.push_back(sum / static_cast<float>(info.channels));
  }
  ASSERT_GT(rec.mono.size() / static_cast<double>(rec.rate), m.toneEnd - 0.3);

  // Margins keep the checks clear of the output's latency.
  constexpr double MARGIN = 0.12;
  const double before = Rms(rec.Slice(0.05, m.effectStart - MARGIN));
  const double effect = Rms(rec.Slice(m.effectStart + MARGIN, m.effectEnd - MARGIN));
  EXPECT_LT(before, 0.002) << "silence before the effect";
  EXPECT_GT(effect, 0.02) << "the effect is in the recording";

  const double normal =
      ToneFrequency(rec.Slice(m.toneStart + MARGIN, m.halfPitch - MARGIN), rec.rate);
  const double lowered =
      ToneFrequency(rec.Slice(m.halfPitch + MARGIN, m.toneEnd - MARGIN), rec.rate);
  EXPECT_NEAR(normal, 440.0, 440.0 * 0.03);
  EXPECT_NEAR(lowered, 220.0, 220.0 * 0.03);
}

}  // namespace
}  // namespace tw

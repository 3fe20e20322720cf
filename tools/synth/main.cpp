// tw_synth: renders the game's sounds from a JSON recipe into 16-bit mono WAV files.
//   tw_synth --recipe content/sounds/recipe.json --out content/sounds [--only NAME]...
#include <sndfile.h>

#include <fmt/core.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include "synth.h"

namespace {

int Usage() {
  std::cerr << "usage: tw_synth --recipe FILE --out DIR [--only NAME]...\n";
  return 2;
}

bool WriteWav(const std::filesystem::path& file, const std::vector<int16_t>& pcm, int sampleRate) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* sf = sf_open(file.string().c_str(), SFM_WRITE, &info);
  if (!sf) {
    std::cerr << fmt::format("tw_synth: cannot write {}: {}\n", file.string(),
                             sf_strerror(nullptr));
    return false;
  }
  const sf_count_t written = sf_write_short(sf, pcm.data(), static_cast<sf_count_t>(pcm.size()));
  sf_close(sf);
  if (written != static_cast<sf_count_t>(pcm.size())) {
    std::cerr << fmt::format("tw_synth: short write to {}\n", file.string());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path recipePath, outDir;
  std::set<std::string> only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    if (arg == "--recipe") {
      recipePath = argv[++i];
    } else if (arg == "--out") {
      outDir = argv[++i];
    } else if (arg == "--only") {
      only.insert(argv[++i]);
    } else {
      return Usage();
    }
  }
  if (recipePath.empty() || outDir.empty()) return Usage();

  nlohmann::json recipe;
  {
    std::ifstream in(recipePath);
    if (!in) {
      std::cerr << fmt::format("tw_synth: cannot open recipe {}\n", recipePath.string());
      return 1;
    }
    try {
      recipe = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
      std::cerr << fmt::format("tw_synth: {} is not valid JSON: {}\n", recipePath.string(),
                               e.what());
      return 1;
    }
  }
  const int sampleRate = recipe.value("sampleRate", 22050);
  if (sampleRate < 8000 || sampleRate > 96000 || !recipe.contains("sounds") ||
      !recipe["sounds"].is_array()) {
    std::cerr << fmt::format("tw_synth: {} needs \"sounds\" and a sane \"sampleRate\"\n",
                             recipePath.string());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);

  int failures = 0;
  size_t totalBytes = 0;
  for (const auto& entry : recipe["sounds"]) {
    if (!only.empty() && !only.count(entry.value("name", ""))) continue;
    try {
      const auto sound = tw::synth::RenderSound(entry, sampleRate);
      const auto pcm = tw::synth::ToPcm16(sound.samples);
      if (!WriteWav(outDir / sound.file, pcm, sampleRate)) {
        ++failures;
        continue;
      }
      totalBytes += pcm.size() * 2 + 44;
      std::cout << fmt::format("{:<28} {:7.3f} s{}\n", sound.file,
                               static_cast<double>(pcm.size()) / sampleRate,
                               sound.loop ? "  (loop)" : "");
    } catch (const std::exception& e) {
      std::cerr << fmt::format("tw_synth: {}: {}\n", recipePath.string(), e.what());
      ++failures;
    }
  }
  std::cout << fmt::format("{:.2f} MB written to {}\n", totalBytes / 1048576.0, outDir.string());
  return failures ? 1 : 0;
}

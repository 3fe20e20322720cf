// tw_synth: renders the game's sounds from a JSON recipe into mono Ogg Vorbis files (or
// 16-bit WAV where a sound's file name ends in .wav).
//   tw_synth --recipe content/sounds/recipe.json --out content/sounds [--only NAME]...
//   tw_synth --recipe content/sounds/recipe.json --out /tmp/fresh --check content/sounds
// --check renders into --out and compares each file of the checked folder with it.
#include <sndfile.h>

#include <fmt/core.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>

#include "synth.h"

namespace {

int Usage() {
  std::cerr << "usage: tw_synth --recipe FILE --out DIR [--check DIR] [--only NAME]...\n";
  return 2;
}

// Vorbis quality (0 lowest, 1 highest): synthesised tones stay clean well below the middle.
constexpr double VORBIS_QUALITY = 0.3;
// The file extension alone picks the format, and the match is case-sensitive: ".wav" gives 16-bit
// WAV, anything else Ogg Vorbis. On failure it prints the reason and returns false, so the caller
// just has to count it.
bool WriteSound(const std::filesystem::path& file, const std::vector<int16_t>& pcm,
                int sampleRate) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 1;
  const bool wav = file.extension() == ".wav";
  info.format = wav ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16) : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
  SNDFILE* sf = sf_open(file.string().c_str(), SFM_WRITE, &info);
  if (!sf) {
    std::cerr << fmt::format("tw_synth: cannot write {}: {}\n", file.string(),
                             sf_strerror(nullptr));
    return false;
  }
  // The quality has to be set after opening and before the first samples are written. PCM WAV has
  // no such setting.
  if (!wav) {
    double quality = VORBIS_QUALITY;
    sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
  }
  // The count is in samples, which equals frames because the file is mono. It is checked after
  // sf_close so the handle is released on the failing path too.
  const sf_count_t written = sf_write_short(sf, pcm.data(), static_cast<sf_count_t>(pcm.size()));
  sf_close(sf);
  if (written != static_cast<sf_count_t>(pcm.size())) {
    std::cerr << fmt::format("tw_synth: short write to {}\n", file.string());
    return false;
  }
  return true;
}

// Gives nullopt for a file that can't be opened, isn't mono or ends early, so callers treat these
// alike.
std::optional<std::vector<int16_t>> ReadSound(const std::filesystem::path& file) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(file.string().c_str(), SFM_READ, &info);
  if (!sf) return std::nullopt;
  // sf_readf_short counts frames but stores one value per channel, so the buffer needs frames
  // times channels. The mono test comes after the read, when a stereo file has already filled its
  // buffer.
  std::vector<int16_t> pcm(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t read = sf_readf_short(sf, pcm.data(), info.frames);
  sf_close(sf);
  if (info.channels != 1 || read != info.frames) return std::nullopt;
  return pcm;
}

// The shipped file must decode to exactly what the fresh file decodes to. Ogg pages carry a
// random stream number, so the files themselves differ; the encoded samples do not.
bool Check(const std::filesystem::path& shipped, const std::filesystem::path& fresh) {
  // Vorbis is lossy, so the shipped file is compared with the fresh file decoded again, not with
  // the samples in memory.
  const std::optional<std::vector<int16_t>> want = ReadSound(fresh);
  const std::optional<std::vector<int16_t>> have = ReadSound(shipped);
  if (!want) {
    std::cerr << fmt::format("tw_synth: cannot decode {}\n", fresh.string());
    return false;
  }
  if (!have) {
    std::cerr << fmt::format("tw_synth: {} is missing or cannot be decoded\n", shipped.string());
    return false;
  }
  // Vector comparison covers the length as well as the samples.
  if (*have != *want) {
    std::cerr << fmt::format(
        "tw_synth: {} is not what the recipe renders; build the 'sounds' target\n",
        shipped.string());
    return false;
  }
  return true;
}

}  // namespace

// Exits with 2 for bad arguments, 1 for an unusable recipe or if some sound failed, and 0
// otherwise.
int main(int argc, char** argv) {
  std::filesystem::path recipePath, outDir, checkDir;
  std::set<std::string> only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Each option takes a value, so an argument in last place is an error whatever it says. This
    // also keeps the argv[++i] below in range.
    if (i + 1 >= argc) return Usage();
    if (arg == "--recipe") {
      recipePath = argv[++i];
    } else if (arg == "--out") {
      outDir = argv[++i];
    } else if (arg == "--check") {
      checkDir = argv[++i];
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
  // An error here isn't reported; it shows up when WriteSound can't open its file.
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);

  int failures = 0;
  size_t totalBytes = 0;
  for (const auto& entry : recipe["sounds"]) {
    if (!only.empty() && !only.count(entry.value("name", ""))) continue;
    // The try sits inside the loop so that one malformed sound is counted and the others are still
    // rendered.
    try {
      const auto sound = tw::synth::RenderSound(entry, sampleRate);
      const auto pcm = tw::synth::ToPcm16(sound.samples);
      if (!WriteSound(outDir / sound.file, pcm, sampleRate)) {
        ++failures;
        continue;
      }
      // Check reads back the file just written to the output folder, so WriteSound must come
      // first.
      if (!checkDir.empty() && !Check(checkDir / sound.file, outDir / sound.file)) {
        ++failures;
        continue;
      }
      totalBytes += std::filesystem::file_size(outDir / sound.file, ec);
      // Length is samples over rate: 11025 samples at 22050 print as 0.500 s.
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

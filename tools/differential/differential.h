#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tw::differential {

// Random stages played side by side through the real game scene and through the turn
// simulator, with undo and retry mixed in; after every action both must tell the same
// state of the rules, and the scene must show what the game's models say.
struct Options {
  int stages = 20;
  uint32_t seed = 1;
  // Actions per stage at most; a clear ends the stage sooner.
  int actions = 40;
  // Only this stage of the run (its number as reported), to replay a disagreement.
  std::optional<int> only;
  // A disagreeing stage is written here as a catalogue the game can load.
  std::optional<std::filesystem::path> saveDir;
};

struct Disagreement {
  int stage = 0;
  std::string picture;  // the stage drawn, top layer first
  std::string moves;    // the actions up to the disagreement, as --moves takes them
  std::string what;
};

struct Figures {
  int stages = 0;
  long turns = 0;  // moves compared, refused ones included
  long refused = 0;
  long undos = 0;
  long retries = 0;
  long fusions = 0;
  long cuts = 0;
  long lifts = 0;
  long spineKills = 0;
  long fallOuts = 0;
  long clears = 0;
  // Turns in which a cutter splits the body while a lift raises it.
  long cutAndLift = 0;
  long frames = 0;
  std::vector<Disagreement> disagreements;
};

// Plays the run; one line per disagreement goes to `log` as it is found.
Figures Run(const Options& options, std::ostream& log);

std::string Summary(const Figures& figures);

}  // namespace tw::differential

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "figures.h"

namespace tw::solver {

// What a generated stage may hold and what it is aimed at.
struct GenerateOptions {
  int group = 1;  // 1 moving and fusion, 2 cutters, 3 lifts, 4 spines
  uint64_t seed = 1;
  unsigned threads = 0;  // 0: every core
  int sizeX = 5;
  int sizeY = 2;  // layers: the floor, then room for the cubes and for steps
  int sizeZ = 5;
  std::size_t targetMoves = 10;
  int targetTraps = -1;  // percent of trap states aimed at; below 0: the more the better
  int maxSpecials = 3;   // cutters, lifts or spines in the group's kind
  int starts = 48;       // random layouts, each improved on its own
  int steps = 300;       // mutations tried per layout
  int keep = 5;          // best candidates printed
  std::size_t maxStates = 200'000;
};

// A stage picture in the source's cell alphabet, x fastest, then z, then y.
struct Picture {
  int sizeX = 0;
  int sizeY = 0;
  int sizeZ = 0;
  std::string cells;

  char& At(int x, int y, int z) {
    return cells[static_cast<std::size_t>(x + sizeX * (z + sizeZ * y))];
  }
  char At(int x, int y, int z) const {
    return cells[static_cast<std::size_t>(x + sizeX * (z + sizeZ * y))];
  }
};

struct Candidate {
  Picture picture;
  StageFigures figures;
  // Authored cells the body rests on along the shortest solution, where a special block
  // changes the most.
  std::vector<GridPos> pathFloor;
  double score = 0.0;
  int start = 0;  // which random layout it grew from
};

// The stage the rules play for a picture (colours and camera left at their defaults);
// nothing when the picture breaks the source format.
std::optional<StageData> PictureStage(const Picture& picture, int group, std::string& error);

// How good a candidate is for the group: the mechanic must be needed, the length and the
// trap share near their targets; a big space adds, many near-shortest clears (trying moves
// works) take away.
double ScoreCandidate(const StageFigures& figures, const GenerateOptions& options);

// Random layouts under the group's constraints, each improved by local mutations that
// keep the best. The same options give the same candidates whatever the thread count.
std::vector<Candidate> Generate(const GenerateOptions& options);

// One candidate as a stage entry of the source format, its figures in the note.
std::string CandidateJson(const Candidate& candidate, int group, int number);

}  // namespace tw::solver

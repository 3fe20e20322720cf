#include "random_stage.h"

#include <utility>

namespace tw::differential {

namespace {

class Dice {
 public:
  explicit Dice(std::mt19937& rng) : rng(rng) {}
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < p; }
  // One character of `weighted`: pairs of a character and its weight.
  char Pick(const std::vector<std::pair<char, int>>& weighted) {
    int total = 0;
    for (const auto& [c, w] : weighted) total += w;
    int roll = Below(total);
    for (const auto& [c, w] : weighted) {
      if (roll < w) return c;
      roll -= w;
    }
    return weighted.back().first;
  }

 private:
  std::mt19937& rng;
};

const std::vector<std::pair<char, int>> FLOOR_KINDS = {
    {'#', 40}, {'=', 10}, {'>', 3}, {'<', 3}, {'v', 3}, {'^', 3}, {'L', 7}, {'S', 5}, {'G', 6}};
const std::vector<std::pair<char, int>> RAISED_KINDS = {
    {'#', 12}, {'=', 3}, {'>', 1}, {'<', 1}, {'v', 1}, {'^', 1}, {'L', 2}, {'S', 1}, {'G', 2}};

bool IsCutter(char c) {
  return c == '>' || c == '<' || c == 'v' || c == '^';
}

}  // namespace

std::vector<std::vector<std::string>> RandomStagePicture(std::mt19937& rng) {
  Dice dice(rng);
  const int sx = dice.Between(3, 6);
  const int sz = dice.Between(2, 5);
  const int sy = dice.Between(2, 4);
  std::vector<std::vector<std::string>> layers(
      static_cast<size_t>(sy),
      std::vector<std::string>(static_cast<size_t>(sz), std::string(static_cast<size_t>(sx), '.')));
  auto cell = [&](int x, int y, int z) -> char& {
    return layers[static_cast<size_t>(y)][static_cast<size_t>(z)][static_cast<size_t>(x)];
  };
  auto randomCell = [&](int y) -> char& { return cell(dice.Below(sx), y, dice.Below(sz)); };

  // The floor, then one of each kind that must be there, then the blocks higher up.
  for (int z = 0; z < sz; ++z) {
    for (int x = 0; x < sx; ++x) {
      if (dice.Chance(0.85)) cell(x, 0, z) = dice.Pick(FLOOR_KINDS);
    }
  }
  bool cutter = false, lift = false, goal = false;
  for (const std::string& row : layers[0]) {
    for (char c : row) {
      cutter = cutter || IsCutter(c);
      lift = lift || c == 'L';
      goal = goal || c == 'G';
    }
  }
  if (!cutter) randomCell(0) = ">v<^"[dice.Below(4)];
  if (!lift) randomCell(0) = 'L';
  if (!goal) randomCell(0) = 'G';
  for (int y = 1; y < sy; ++y) {
    for (int z = 0; z < sz; ++z) {
      for (int x = 0; x < sx; ++x) {
        if (dice.Chance(y == 1 ? 0.12 : 0.07)) cell(x, y, z) = dice.Pick(RAISED_KINDS);
      }
    }
  }

  // The start: above a floor block, else anywhere on layer 1 (a start in the air cannot tip).
  int px = dice.Below(sx), pz = dice.Below(sz);
  for (int tries = 0; tries < 20 && cell(px, 0, pz) == '.'; ++tries) {
    px = dice.Below(sx);
    pz = dice.Below(sz);
  }
  cell(px, 1, pz) = 'P';

  // Usually one fusion block, next to the start or anywhere on layer 1.
  const int fusionBlocks = dice.Chance(0.05) ? 0 : dice.Chance(0.06) ? 2 : 1;
  for (int i = 0; i < fusionBlocks; ++i) {
    for (int tries = 0; tries < 20; ++tries) {
      int fx = dice.Below(sx), fz = dice.Below(sz);
      if (i == 0 && dice.Chance(0.4)) {
        // Two cells away in a straight line: the first tip towards it fuses.
        const int d = dice.Below(4);
        fx = px + (d == 0 ? 2 : d == 1 ? -2 : 0);
        fz = pz + (d == 2 ? 2 : d == 3 ? -2 : 0);
        if (fx < 0 || fx >= sx || fz < 0 || fz >= sz) continue;
      }
      if (cell(fx, 1, fz) != '.') continue;
      cell(fx, 1, fz) = 'F';
      break;
    }
  }
  return layers;
}

std::string DescribeStagePicture(const std::vector<std::vector<std::string>>& layers) {
  std::string text;
  for (size_t y = layers.size(); y-- > 0;) {
    text += "  layer " + std::to_string(y) + ":";
    for (const std::string& row : layers[y]) text += " " + row;
    text += "\n";
  }
  return text;
}

}  // namespace tw::differential

#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tw::differential {

// A random stage picture (game/stage_data/stage_picture.h), bottom layer first: a floor
// with holes made of every kind that acts in a turn (plain blocks of both looks, cutters
// turned every way, lifts, spines, goals) with at least one cutter, lift and goal, the
// player's start on the floor, usually one fusion block near it (sometimes none or two),
// and a few blocks higher up to tip against and climb on.
std::vector<std::vector<std::string>> RandomStagePicture(std::mt19937& rng);

// The layers as one text, top layer first as a reader would stack them.
std::string DescribeStagePicture(const std::vector<std::vector<std::string>>& layers);

}  // namespace tw::differential

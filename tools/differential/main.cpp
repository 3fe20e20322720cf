// tw_differential: random stages played through the real game scene and the turn
// simulator side by side (see README.md).

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "differential.h"

namespace {

// The defaults quoted here repeat those in Options, so both have to change together.
constexpr const char* USAGE =
    "usage: tw_differential [--stages N] [--seed S] [--actions N] [--only K] [--save DIR]\n"
    "  --stages N   random stages to play (default 20)\n"
    "  --seed S     the run's seed (default 1); a run is the same for the same seed\n"
    "  --actions N  moves, undos and retries per stage at most (default 40)\n"
    "  --only K     play only stage K of the run, to replay a disagreement\n"
    "  --save DIR   write each disagreeing stage there as a catalogue file, with the\n"
    "               tumbleweld command that replays it\n"
    "Exit status: 0 the two agree, 1 a disagreement, 2 bad arguments.\n";

// std::stol stops at the first character that does not fit, so the length check refuses "12x",
// where it reads 12 and uses 2 of 3 characters. Text without digits or out of range throws and
// also gives false; `out` is written only on success.
bool ReadNumber(std::string_view text, long min, long& out) {
  try {
    size_t used = 0;
    const long value = std::stol(std::string(text), &used);
    if (used != text.size() || value < min) return false;
    out = value;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  tw::differential::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::fputs(USAGE, stdout);
      return 0;
    }
    // Past --help every option takes a value, so a last argument standing alone ends here, even an
    // unknown one.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "tw_differential: %s needs a value\n%s", argv[i], USAGE);
      return 2;
    }
    // From here argv[i] is the value and argv[i - 1] the option, which the messages below rely on.
    const std::string_view value = argv[++i];
    long number = 0;
    if (arg == "--save") {
      options.saveDir = std::string(value);
    } else if (arg != "--stages" && arg != "--seed" && arg != "--actions" && arg != "--only") {
      std::fprintf(stderr, "tw_differential: unknown option %s\n%s", argv[i - 1], USAGE);
      // Fills `number` for the branches after it. A seed may be 0 and goes up to 4294967295, the
      // 32-bit limit; the other numbers start at 1.
      return 2;
    } else if (!ReadNumber(value, arg == "--seed" ? 0 : 1, number) ||
               (arg == "--seed" && number > 0xffffffffL)) {
      std::fprintf(stderr, "tw_differential: %s \"%s\" is not a number it takes\n", argv[i - 1],
                   argv[i]);
      return 2;
    } else if (arg == "--stages") {
      options.stages = static_cast<int>(number);
    } else if (arg == "--seed") {
      options.seed = static_cast<uint32_t>(number);
    } else if (arg == "--actions") {
      options.actions = static_cast<int>(number);
    } else {
      options.only = static_cast<int>(number);
    }
  }
  // Disagreements go to standard error as they are found, which leaves standard output to the
  // summary.
  const tw::differential::Figures figures = tw::differential::Run(options, std::cerr);
  std::fputs(tw::differential::Summary(figures).c_str(), stdout);
  return figures.disagreements.empty() ? 0 : 1;
}

#pragma once

namespace tw {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InCubic,
  OutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  OutBack
};

inline constexpr float DEFAULT_OVERSHOOT = 1.70158f;

// Maps progress t in [0, 1] to eased progress; every curve gives 0 at 0 and 1 at 1
// (out-back overshoots 1 in between by an amount set by `overshoot`).
double EaseValue(Ease ease, double t, double overshoot = DEFAULT_OVERSHOOT);

}  // namespace tw

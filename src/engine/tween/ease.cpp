/*
 * Stateless polynomials map linear progress to eased progress, and t is used as given, without
 * clamping.
 */
#include "engine/tween/ease.h"

namespace tw {

double EaseValue(Ease ease, double t, double overshoot) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0 - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const double u = t - 1.0;
      return u * u * u + 1.0;
    }
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart: {
      const double u = t - 1.0;
      return 1.0 - u * u * u * u;
    }
    case Ease::InOutQuart: {
      // Both halves meet in the middle: 8 * 0.5^4 and 1 - 8 * 0.5^4 are each 0.5.
      if (t < 0.5) return 8.0 * t * t * t * t;
      const double u = t - 1.0;
      return 1.0 - 8.0 * u * u * u * u;
    }
    case Ease::OutBack: {
      const double u = t - 1.0;
      // At t = 0, u is -1 and the overshoot cancels out: -(overshoot + 1) + overshoot + 1 = 0.
      return u * u * ((overshoot + 1.0) * u + overshoot) + 1.0;
    }
  }
  return t;
}

}  // namespace tw

/*
 * Counts the living FeedbackSilence objects, so nested ones keep feedback off until the last is
 * destroyed.
 */
#include "common/services/feedback_silence.h"

namespace tw {

namespace {
int& Depth() {
  static int depth = 0;
  return depth;
}
}  // namespace

FeedbackSilence::FeedbackSilence() {
  ++Depth();
}

FeedbackSilence::~FeedbackSilence() {
  --Depth();
}

bool FeedbackSilence::Active() {
  return Depth() > 0;
}

}  // namespace tw

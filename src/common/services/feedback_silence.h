#pragma once

namespace tw {

// While one lives, sound effects and vibration stay off: for turns the player has heard
// and felt before, played again without being shown.
class FeedbackSilence {
 public:
  FeedbackSilence();
  ~FeedbackSilence();
  FeedbackSilence(const FeedbackSilence&) = delete;
  FeedbackSilence& operator=(const FeedbackSilence&) = delete;

  static bool Active();
};

}  // namespace tw

#pragma once

#include "engine/scene/component.h"

namespace tw {

// Development mode only: the A key asks for the stored solution and restarts the stage.
class AnswerListener : public Component {
 public:
  // Requests the playback, then a retry (which the hub refuses while a stage is still
  // loading or showing; the request then waits for the next start of play).
  static void OnAnswerButton();

 protected:
  void Update() override;
};

}  // namespace tw

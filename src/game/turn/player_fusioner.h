#pragma once

#include "engine/scene/component.h"

namespace tw {

// Joins the player cube and the stage's fusion block into one body, and parts them again.
// Each way has a look half (edges, a pulse, a sound) and a model half, each with its own
// undo record; the look changes first, the model last. Expects to sit on the cube's parent:
// the fusion pulse acts on this object's direct children.
class PlayerFusioner : public Component {
 public:
  static constexpr float PULSE_SCALE = 1.3f;
  static constexpr float UNFUSION_PULSE_SCALE = 0.8f;
  static constexpr double PULSE_OUT_DURATION = 0.05;
  static constexpr double PULSE_BACK_DURATION = 0.15;

  // `isSecondCheck`: the check after the blocks' custom actions. Nothing happens, and nothing
  // is recorded, when the fusion rule says no.
  Routine ExecuteFusionProcess(bool isSecondCheck);
  // Parts a fused body (the cutter runs it). Two cutters facing each other watch the same
  // two cells and both start it in one turn: only the first parts the body, so the turn
  // records one parting and its undo joins the body once.
  Routine UnFusionWithAnim();

 private:
  static void PlayFusion();
  static void UpdateFusionModel();
  static void PlayUnFusion();
  static void UpdateUnFusionModel();
  Routine PlayFusionAnim();
  static Routine PlayUnFusionAnim();

  bool isSeparating = false;
};

}  // namespace tw

#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class Transform;

// One group's special blocks on the group picker's 3-D unit, driven by the picker's scroll
// value: shown while the group's page is the nearest, rising into place as it centres.
class IGroupBlockAnimator {
 public:
  virtual ~IGroupBlockAnimator() = default;
  virtual void UpdateAnim(float value) = 0;
  virtual bool IsActive(float value) const = 0;
  virtual float GetState(float value) const = 0;

 protected:
  // 1 within a sixth of a page of page `centre`, down to 0 half a page away.
  static float Rise(float value, float centre);
};

// Plain blocks only, on the first page.
class Group1BlockAnimator : public Component, public IGroupBlockAnimator {
 public:
  void UpdateAnim(float value) override;
  bool IsActive(float value) const override { return value < 0.5f; }
  float GetState(float) const override { return 0.0f; }
};

// Cutter blades rising out of their blocks.
class Group2BlockAnimator : public Component, public IGroupBlockAnimator {
 public:
  static constexpr float CUTTER_DEPTH = 1.95f;
  explicit Group2BlockAnimator(std::vector<Transform*> cutterMains);
  void UpdateAnim(float value) override;
  bool IsActive(float value) const override { return value >= 0.5f && value < 1.5f; }
  float GetState(float value) const override { return Rise(value, 1.0f); }

 private:
  std::vector<Transform*> cutterMains;
};

// Lift platforms going up, their light off at the page's very centre.
class Group3BlockAnimator : public Component, public IGroupBlockAnimator {
 public:
  static constexpr float LIGHT_OFF_WITHIN = 0.01f;
  // A lift's platform and the switch of its light.
  struct LiftedBlock {
    Transform* platform = nullptr;
    std::function<void(bool)> setLight;
  };
  explicit Group3BlockAnimator(std::vector<LiftedBlock> liftedBlocks);
  void UpdateAnim(float value) override;
  bool IsActive(float value) const override { return value >= 1.5f && value < 2.5f; }
  float GetState(float value) const override { return Rise(value, 2.0f); }

 private:
  std::vector<LiftedBlock> liftedBlocks;
};

// Spines pushing up from 0.8 to their full height.
class Group4BlockAnimator : public Component, public IGroupBlockAnimator {
 public:
  explicit Group4BlockAnimator(std::vector<Transform*> spines);
  void UpdateAnim(float value) override;
  bool IsActive(float value) const override { return value >= 2.5f && value < 3.5f; }
  float GetState(float value) const override { return Rise(value, 3.0f); }

 private:
  std::vector<Transform*> spines;
};

}  // namespace tw

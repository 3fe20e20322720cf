#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/tween/tween.h"

namespace tw {

class Transform;

// Factories; each tween starts playing at once (from the next tween update).
// Transform tweens stop by themselves when the transform's object is removed.
namespace Tweens {

TweenHandle To(std::function<float()> get, std::function<void(float)> set, float end, double d);
TweenHandle To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end,
               double d);
TweenHandle To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
               double d);
// Colours are RGBA.
TweenHandle To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 end,
               double d);

// World position.
TweenHandle Move(Transform& t, glm::vec3 end, double d);
TweenHandle MoveX(Transform& t, float end, double d);
TweenHandle MoveY(Transform& t, float end, double d);
TweenHandle MoveZ(Transform& t, float end, double d);
// Position relative to the parent.
TweenHandle LocalMove(Transform& t, glm::vec3 end, double d);
TweenHandle LocalMoveX(Transform& t, float end, double d);
TweenHandle LocalMoveY(Transform& t, float end, double d);
TweenHandle LocalMoveZ(Transform& t, float end, double d);
// Euler angles in degrees, interpolated from the angles the tween starts at.
TweenHandle Rotate(Transform& t, glm::vec3 endEuler, double d, RotateMode m = RotateMode::Fast);
TweenHandle LocalRotate(Transform& t, glm::vec3 endEuler, double d,
                        RotateMode m = RotateMode::Fast);
// Local scale.
TweenHandle Scale(Transform& t, glm::vec3 end, double d);
TweenHandle Scale(Transform& t, float end, double d);

}  // namespace Tweens
}  // namespace tw

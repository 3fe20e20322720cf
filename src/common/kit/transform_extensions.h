#pragma once

namespace tw {
class Transform;
}

// Setters that change one part of a transform and keep the rest.
namespace tw::TransformExtensions {

void SetPosY(Transform& t, float y);
void SetLocalPosY(Transform& t, float y);
// Uniform local scale.
void SetScale(Transform& t, float s);
// Local Euler angles (a, a, a) in degrees; 0 resets the rotation.
void SetLocalRot(Transform& t, float a);
// One local Euler angle replaced (degrees); the others as the rotation reads back (0..360).
void SetLocalRotY(Transform& t, float y);
void SetLocalRotZ(Transform& t, float z);
// Destroys every child, last first; they go at the end of the frame.
void DestroyChildren(Transform& t);

}  // namespace tw::TransformExtensions

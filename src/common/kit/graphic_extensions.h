#pragma once

namespace tw {
class Graphic;
class MeshRenderer;
class RectTransform;
}  // namespace tw

// Setters that change one part of a UI element and keep the rest.
namespace tw::GraphicExtensions {

// The graphic's colour alpha; red, green and blue kept.
void SetAlpha(Graphic& target, float alpha);

}  // namespace tw::GraphicExtensions

// Sprites in the 3-D scene are drawn by mesh renderers (a quad with a flat material).
namespace tw::SpriteExtensions {

// The renderer's material colour alpha; red, green and blue kept.
void SetAlpha(MeshRenderer& spriteRenderer, float alpha);

}  // namespace tw::SpriteExtensions

namespace tw::RectExtensions {

// One component of the world position.
void SetPosX(RectTransform& rect, float x);
void SetPosY(RectTransform& rect, float y);
void SetPosZ(RectTransform& rect, float z);
// One component of the local position (relative to the parent).
void SetLocalPosX(RectTransform& rect, float x);
void SetLocalPosY(RectTransform& rect, float y);
void SetLocalPosZ(RectTransform& rect, float z);
// One component of the anchored position.
void SetAnchorPosX(RectTransform& rect, float x);
void SetAnchorPosY(RectTransform& rect, float y);
// One component of the size delta.
void SetSizeX(RectTransform& rect, float x);
void SetSizeY(RectTransform& rect, float y);

}  // namespace tw::RectExtensions

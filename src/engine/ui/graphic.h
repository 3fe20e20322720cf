#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/ui/ui_mesh.h"

namespace tw {

class RectTransform;
class SceneObject;

// Something the UI draws inside its object's rect: the base of images and texts. Graphics
// are drawn in hierarchy order (parents before children, siblings in order), so later
// ones cover earlier ones and take pointers first.
class Graphic : public Component {
 public:
  // Whether pointers hit it (and so stop at it).
  bool raycastTarget = true;
  // Whether the masks above it clip it (and keep pointers outside them from hitting it).
  // Off, it is drawn and hit whole: a pressed list item that grows past its viewport.
  bool maskable = true;

  const glm::vec4& GetColor() const { return color; }
  void SetColor(const glm::vec4& value) { color = value; }
  float Alpha() const { return color.a; }
  void SetAlpha(float alpha) { color.a = alpha; }
  // A second colour multiplied in, owned by whatever shows a state (a pressed button), so
  // that it never fights tweens of the colour itself.
  const glm::vec4& Tint() const { return tint; }
  void SetTint(const glm::vec4& value) { tint = value; }

  // Sets `maskable` on every graphic of the object and below it (inactive ones too).
  static void SetMaskableInChildren(SceneObject& root, bool value);

  // The object's rect (added when the graphic is).
  RectTransform& Rect() const;

  // Appends the geometry in the rect's own space. `pixelsPerUnit` is how many drawable
  // pixels one canvas unit covers, for what rasterises at the drawn size (text).
  virtual void Populate(UiMesh& mesh, float pixelsPerUnit) = 0;
  // Whether a window point hits this graphic (the rect, unless a graphic knows better).
  virtual bool HitTest(glm::vec2 screen) const;

 protected:
  void Awake() override;

 private:
  glm::vec4 color{1.0f};
  glm::vec4 tint{1.0f};
  RectTransform* rect = nullptr;
};

}  // namespace tw

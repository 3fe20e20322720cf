#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class SceneObject;

// Shows a game controller button's glyph beside an on-screen button while a pad is what
// the player plays with, and hides it again once keys, a mouse or a finger take over.
class PadGlyphHint : public Component {
 public:
  explicit PadGlyphHint(SceneObject* glyph);

 protected:
  void Start() override;
  void Update() override;

 private:
  Ref<SceneObject> glyph;
};

}  // namespace tw

/*
 * Keeps the glyph's active state equal to whether a pad is in use, checking on every Update.
 */
#include "common/kit/pad_glyph_hint.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"

namespace tw {

PadGlyphHint::PadGlyphHint(SceneObject* glyph) : glyph(glyph) {}

void PadGlyphHint::Start() {
  Update();
}

void PadGlyphHint::Update() {
  SceneObject* g = glyph.Get();
  if (!g) return;
  const bool show = Engine::I().GetInput().PadInUse();
  // SetActive is called only when the state differs.
  if (g->ActiveSelf() != show) g->SetActive(show);
}

}  // namespace tw

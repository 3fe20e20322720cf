#include "game/flow/see_through_fader.h"

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"

namespace tw {

SeeThroughFader& SeeThroughFader::Of(SceneObject& object) {
  if (auto* fader = object.GetComponent<SeeThroughFader>()) return *fader;
  return object.AddComponent<SeeThroughFader>();
}

void SeeThroughFader::SetSeeThrough(bool value) {
  if (value == seeThrough) return;
  seeThrough = value;
  if (value && amount == 0.0f) {
    // The block's own alphas, taken while it is solid.
    parts.clear();
    static std::vector<MeshRenderer*> renderers;  // kept between fades: no allocation
    Object().GetComponentsInChildren<MeshRenderer>(renderers, true);
    for (MeshRenderer* r : renderers) {
      parts.push_back({Ref<MeshRenderer>(r), r->GetMaterial().Color().a});
    }
  }
  tween.Kill();
  // The link kills the tween before this component can go, so `this` is safe to hold.
  tween = Tweens::To([this] { return amount; }, [this](float v) { Apply(v); }, value ? 1.0f : 0.0f,
                     FADE_DURATION)
              .SetLink(*this);
}

void SeeThroughFader::ResetImmediate() {
  tween.Kill();
  seeThrough = false;
  if (amount != 0.0f) Apply(0.0f);
}

void SeeThroughFader::Apply(float value) {
  amount = value;
  const float keep = 1.0f + (SEE_THROUGH_ALPHA - 1.0f) * value;
  for (const Part& part : parts) {
    MeshRenderer* r = part.renderer.Get();
    if (!r) continue;
    Material& m = r->GetMaterial();
    m.SetColor(glm::vec4(glm::vec3(m.Color()), part.alpha * keep));
  }
}

}  // namespace tw

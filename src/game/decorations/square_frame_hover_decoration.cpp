/*
 * Runs a staggered fade loop on the frames collected in Awake, which has to come before Initialize
 * or there is nothing to start. Initialize ends the loops already running and sets one timer per
 * frame; when it fires, its callback builds that frame's endless sequence and keeps the handle in
 * loops.
 */
#include "game/decorations/square_frame_hover_decoration.h"

#include "engine/core/engine.h"
#include "engine/reactive/reactive_scheduler.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"

namespace tw {

namespace {
TweenHandle Fade(MeshRenderer& renderer, float alpha, double duration) {
  // The tween's functions hold a Ref, so once the renderer is gone they read 0 and write nothing.
  Ref<MeshRenderer> ref(&renderer);
  return Tweens::To([ref] { return ref ? ref->GetMaterial().Color().a : 0.0f; },
                    [ref](float a) {
                      if (!ref) return;
                      glm::vec4 c = ref->GetMaterial().Color();
                      c.a = a;
                      ref->GetMaterial().SetColor(c);
                    },
                    alpha, duration);
}
}  // namespace

void SquareFrameHoverDecoration::Awake() {
  for (MeshRenderer* r : Object().GetComponentsInChildren<MeshRenderer>(false)) {
    sprites.emplace_back(r);
  }
}

void SquareFrameHoverDecoration::Initialize(const StageDecorationParam& param) {
  for (TweenHandle& t : loops) t.Kill();
  loops.clear();
  timers.clear();
  for (size_t i = 0; i < sprites.size(); ++i) {
    MeshRenderer* sprite = sprites[i].Get();
    if (!sprite) continue;
    // Alpha 0 keeps the frame unseen until its timer starts the fade.
    sprite->GetMaterial().SetColor(glm::vec4(glm::vec3(param.Color), 0.0f));
    // The first three frames fade to 0.2, 0.5 and 0.8 and start after 0, 0.8 and 1.6 s.
    const float target = 0.3f * static_cast<float>(i) + 0.2f;
    const float baseScale = sprite->GetTransform().LocalScale().x;
    Ref<MeshRenderer> ref(sprite);
    auto start = [this, ref, target, baseScale] {
      MeshRenderer* s = ref.Get();
      if (!s) return;
      Transform& t = s->GetTransform();
      t.SetLocalScale(glm::vec3(baseScale));
      Sequence seq = Sequence::Create();
      // One round takes 1.4 + 3 + 0.6 + 2 = 7 s. The growth is relative, so a scale of 1 reaches
      // 1.3 as the frame fades out.
      seq.Append(Fade(*s, target, FADE_IN_DURATION))
          .AppendInterval(SHOW_HOLD)
          .Append(Fade(*s, 0.0f, FADE_OUT_DURATION))
          .Join(Tweens::Scale(t, glm::vec3(GROW), FADE_OUT_DURATION).SetRelative())
          .AppendInterval(HIDE_HOLD)
          // Each round starts again from the scale the frame had.
          .AppendCallback([ref, baseScale] {
            if (ref) ref->GetTransform().SetLocalScale(glm::vec3(baseScale));
          });
      loops.push_back(seq.Handle().SetLoops(-1).SetLink(*this));
    };
    Subscription timer = Engine::I().GetReactive().Timer(STAGGER * static_cast<double>(i), start);
    timer.AddTo(*this);
  }
}

}  // namespace tw

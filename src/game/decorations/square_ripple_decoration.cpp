/*
 * Grows two squares from nothing to full scale in an endless loop. Initialize ends the former loop
 * first, then sets both scales to zero, so nothing shows during the start delay. If either square
 * is missing, no new loop is built.
 */
#include "game/decorations/square_ripple_decoration.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"

namespace tw {

SquareRippleDecoration::SquareRippleDecoration(Transform* parent, Transform* child)
    : parent(parent ? &parent->Object() : nullptr), child(child ? &child->Object() : nullptr) {}

void SquareRippleDecoration::Initialize(const StageDecorationParam& param) {
  loop.Kill();
  SceneObject* p = parent.Get();
  SceneObject* c = child.Get();
  if (!p || !c) return;
  p->GetTransform().SetLocalScale(glm::vec3(0.0f));
  c->GetTransform().SetLocalScale(glm::vec3(0.0f));
  if (MeshRenderer* r = p->GetComponent<MeshRenderer>()) r->GetMaterial().SetColor(param.Color);
  Sequence seq = Sequence::Create();
  // The scales are reset at the start of each round. The child's growth begins at 0.2 s and ends
  // at 0.8 s, after the parent's at 0.6 s.
  seq.AppendCallback([p, c] {
       p->GetTransform().SetLocalScale(glm::vec3(0.0f));
       c->GetTransform().SetLocalScale(glm::vec3(0.0f));
     })
      .Append(Tweens::Scale(p->GetTransform(), 1.0f, GROW_DURATION).SetEase(Ease::OutQuart))
      .Insert(CHILD_LAG,
              Tweens::Scale(c->GetTransform(), 1.0f, GROW_DURATION).SetEase(Ease::OutQuart))
      .AppendInterval(PAUSE);
  // A Value of 5 gives a delay of 0.5 s.
  loop = seq.Handle()
             .SetDelay(static_cast<double>(param.Value) / 10.0)
             .SetLoops(-1, LoopType::Restart)
             .SetLink(*this);
  // The squares belong to this object's tree, so they live as long as the loop does.
}

}  // namespace tw

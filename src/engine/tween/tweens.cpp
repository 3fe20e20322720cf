/*
 * Builds tweens out of a getter, a setter and an end value, and hands them to the engine's tween
 * manager. The public functions wrap a transform's accessors in lambdas and pass them to Make,
 * MakeOn or MakeRotate, which all end in Register. The lambdas hold a plain pointer to the
 * transform, so the transform helpers also store its object's life token as the target. ValueTween
 * checks that token before each call to the getter or setter, and this check is what keeps the
 * pointer from being used after the object is gone.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/block_pool.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_manager.h"

namespace tw {

namespace {

// Euler angles from the start angles; Fast wraps each axis to the shortest turn.
class RotateTween : public ValueTween<glm::vec3> {
 public:
  RotateTween(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
              RotateMode mode)
      : ValueTween(std::move(get), std::move(set), end), mode(mode) {}

 protected:
  glm::vec3 ChangeFrom(const glm::vec3& start) const override {
    // A relative end is the change itself and is not wrapped, so a relative 720 makes two full
    // turns even in Fast mode.
    if (relative) return endValue;
    glm::vec3 change = endValue - start;
    if (mode == RotateMode::Fast) {
      for (int i = 0; i < 3; ++i) {
        // From 350 to 10 the change is -340; fmod leaves it, and adding 360 gives 20, the short
        // way round. From 0 to 540 it becomes 180, which stays as it is.
        float d = std::fmod(change[i], 360.0f);
        if (d > 180.0f) d -= 360.0f;
        if (d < -180.0f) d += 360.0f;
        change[i] = d;
      }
    }
    return change;
  }

 private:
  RotateMode mode;
};

TweenHandle Register(std::shared_ptr<TweenCore> core, double d) {
  // A negative duration counts as 0. Render then takes the progress as 1 instead of dividing, so a
  // plain tween lands on its end value at its first step.
  core->duration = std::max(0.0, d);
  // The manager gets its own shared pointer, so the tween plays on even if the caller drops the
  // returned handle.
  Engine::I().GetTweens().Add(core);
  return TweenHandle(std::move(core));
}

template <class T>
TweenHandle Make(std::function<T()> get, std::function<void(T)> set, T end, double d) {
  // No target is set here, so TargetsAlive can only look at a link. Whatever the two functions
  // capture must last as long as the tween plays.
  return Register(MakePooled<ValueTween<T>>(std::move(get), std::move(set), end), d);
}

// The tween touches the transform only while its object exists.
template <class T>
TweenHandle MakeOn(Transform& t, std::function<T()> get, std::function<void(T)> set, T end,
                   double d) {
  auto core = MakePooled<ValueTween<T>>(std::move(get), std::move(set), end);
  // TargetsAlive ignores the token unless this flag is set too.
  core->hasTarget = true;
  core->target = t.Object().Life();
  return Register(std::move(core), d);
}

TweenHandle MoveAxis(Transform& t, int axis, float end, double d, bool local) {
  Transform* tr = &t;
  return MakeOn<float>(
      t, [tr, axis, local] { return (local ? tr->LocalPosition() : tr->Position())[axis]; },
      [tr, axis, local](float v) {
        // The whole position is read again at each step and only one component replaced, so a
        // MoveX and a MoveY can play on the same transform together.
        glm::vec3 p = local ? tr->LocalPosition() : tr->Position();
        p[axis] = v;
        if (local) {
          tr->SetLocalPosition(p);
        } else {
          tr->SetPosition(p);
        }
      },
      end, d);
}

TweenHandle MakeRotate(Transform& t, glm::vec3 end, double d, RotateMode m, bool local) {
  Transform* tr = &t;
  // Built here rather than through MakeOn, which makes a plain ValueTween and would lose the
  // wrapping done in RotateTween::ChangeFrom.
  auto core = MakePooled<RotateTween>(
      [tr, local] { return local ? tr->LocalEulerAngles() : tr->EulerAngles(); },
      [tr, local](glm::vec3 e) {
        if (local) {
          tr->SetLocalEulerAngles(e);
        } else {
          tr->SetEulerAngles(e);
        }
      },
      end, m);
  core->hasTarget = true;
  core->target = t.Object().Life();
  return Register(std::move(core), d);
}

}  // namespace

namespace Tweens {

TweenHandle To(std::function<float()> get, std::function<void(float)> set, float end, double d) {
  return Make<float>(std::move(get), std::move(set), end, d);
}

TweenHandle To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end,
               double d) {
  return Make<glm::vec2>(std::move(get), std::move(set), end, d);
}

TweenHandle To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
               double d) {
  return Make<glm::vec3>(std::move(get), std::move(set), end, d);
}

TweenHandle To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 end,
               double d) {
  return Make<glm::vec4>(std::move(get), std::move(set), end, d);
}

TweenHandle Move(Transform& t, glm::vec3 end, double d) {
  Transform* tr = &t;
  // The start position is not read now but by OnStart, once the delay is over, so moves made
  // before then are taken into account.
  return MakeOn<glm::vec3>(
      t, [tr] { return tr->Position(); }, [tr](glm::vec3 p) { tr->SetPosition(p); }, end, d);
}

TweenHandle MoveX(Transform& t, float end, double d) {
  return MoveAxis(t, 0, end, d, false);
}
TweenHandle MoveY(Transform& t, float end, double d) {
  return MoveAxis(t, 1, end, d, false);
}
TweenHandle MoveZ(Transform& t, float end, double d) {
  return MoveAxis(t, 2, end, d, false);
}

TweenHandle LocalMove(Transform& t, glm::vec3 end, double d) {
  Transform* tr = &t;
  return MakeOn<glm::vec3>(
      t, [tr] { return tr->LocalPosition(); }, [tr](glm::vec3 p) { tr->SetLocalPosition(p); }, end,
      d);
}

TweenHandle LocalMoveX(Transform& t, float end, double d) {
  return MoveAxis(t, 0, end, d, true);
}
TweenHandle LocalMoveY(Transform& t, float end, double d) {
  return MoveAxis(t, 1, end, d, true);
}
TweenHandle LocalMoveZ(Transform& t, float end, double d) {
  return MoveAxis(t, 2, end, d, true);
}

TweenHandle Rotate(Transform& t, glm::vec3 endEuler, double d, RotateMode m) {
  return MakeRotate(t, endEuler, d, m, false);
}

// The local flag picks the accessor for both the reads and the writes, so local and world angles
// are not mixed within one tween.
TweenHandle LocalRotate(Transform& t, glm::vec3 endEuler, double d, RotateMode m) {
  return MakeRotate(t, endEuler, d, m, true);
}

TweenHandle Scale(Transform& t, glm::vec3 end, double d) {
  Transform* tr = &t;
  return MakeOn<glm::vec3>(
      t, [tr] { return tr->LocalScale(); }, [tr](glm::vec3 s) { tr->SetLocalScale(s); }, end, d);
}

TweenHandle Scale(Transform& t, float end, double d) {
  // One number fills all three axes: 2 becomes (2, 2, 2).
  return Scale(t, glm::vec3(end), d);
}

}  // namespace Tweens
}  // namespace tw

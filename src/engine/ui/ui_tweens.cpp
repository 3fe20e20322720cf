/*
 * Builds tweens that drive one property of a UI component through a getter and a setter. Each
 * shortcut goes through On, which ties the tween to the component's object, registers it with the
 * engine's tween manager and returns a handle to it. The lambdas hold plain pointers to the
 * component, so they depend on that tie.
 */
#include "engine/ui/ui_tweens.h"

#include <algorithm>

#include "engine/core/block_pool.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace tw {

namespace {

// The tween touches the component only while its object exists.
template <class T>
TweenHandle On(Component& c, std::function<T()> get, std::function<void(T)> set, T end, double d) {
  auto core = MakePooled<ValueTween<T>>(std::move(get), std::move(set), end);
  core->hasTarget = true;
  // Set before the tween is registered, so the manager gets it with its target already in place.
  core->target = c.Object().Life();
  // A negative duration becomes 0, so -0.5 is treated as 0.
  core->duration = std::max(0.0, d);
  // Registration comes first because the next line moves the core into the handle and leaves this
  // variable empty.
  Engine::I().GetTweens().Add(core);
  return TweenHandle(std::move(core));
}

}  // namespace

namespace UiTweens {

TweenHandle Fade(Graphic& g, float end, double d) {
  Graphic* p = &g;
  return On<float>(
      g, [p] { return p->Alpha(); }, [p](float v) { p->SetAlpha(v); }, end, d);
}

TweenHandle Fade(CanvasGroup& group, float end, double d) {
  CanvasGroup* p = &group;
  return On<float>(
      group, [p] { return p->alpha; }, [p](float v) { p->alpha = v; }, end, d);
}

TweenHandle Color(Graphic& g, glm::vec4 end, double d) {
  Graphic* p = &g;
  return On<glm::vec4>(
      g, [p] { return p->GetColor(); }, [p](glm::vec4 v) { p->SetColor(v); }, end, d);
}

TweenHandle FillAmount(UiImage& image, float end, double d) {
  UiImage* p = &image;
  return On<float>(
      image, [p] { return p->FillAmount(); }, [p](float v) { p->SetFillAmount(v); }, end, d);
}

TweenHandle AnchorPos(RectTransform& rect, glm::vec2 end, double d) {
  RectTransform* p = &rect;
  return On<glm::vec2>(
      rect, [p] { return p->anchoredPosition; }, [p](glm::vec2 v) { p->anchoredPosition = v; }, end,
      d);
}

// Reads and writes x alone, so it can run beside AnchorPosY on the same rect; AnchorPos writes
// both axes and would overwrite either one.
TweenHandle AnchorPosX(RectTransform& rect, float end, double d) {
  RectTransform* p = &rect;
  return On<float>(
      rect, [p] { return p->anchoredPosition.x; }, [p](float v) { p->anchoredPosition.x = v; }, end,
      d);
}

TweenHandle AnchorPosY(RectTransform& rect, float end, double d) {
  RectTransform* p = &rect;
  return On<float>(
      rect, [p] { return p->anchoredPosition.y; }, [p](float v) { p->anchoredPosition.y = v; }, end,
      d);
}

TweenHandle SizeDelta(RectTransform& rect, glm::vec2 end, double d) {
  RectTransform* p = &rect;
  return On<glm::vec2>(
      rect, [p] { return p->sizeDelta; }, [p](glm::vec2 v) { p->sizeDelta = v; }, end, d);
}

}  // namespace UiTweens
}  // namespace tw

#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"

namespace tw {

class RectTransform;
class UiImage;

// The bar from a stage button to the one after it: dim until the earlier stage is cleared,
// brightening late in the unlock of a stage just unlocked.
class StageSelectLinkView : public Component {
 public:
  struct Argument {
    bool IsUnlocked = false;
    bool IsUnlockAnim = false;
    // The two buttons' positions, in the links' parent space.
    glm::vec2 FromPos{0.0f};
    glm::vec2 ToPos{0.0f};
  };
  static constexpr float LOCKED_ALPHA = 0.2f;
  static constexpr double UNLOCK_DELAY = 2.0;
  static constexpr double UNLOCK_DURATION = 0.6;

  StageSelectLinkView(RectTransform* rectTransform, UiImage* linkImage);

  void Init(const Argument& arg);
  void SetUnlocked(bool isUnlocked);
  void PlayUnlockAnim();
  const Argument& CachedArgument() const { return cachedArgument; }

 private:
  Ref<RectTransform> rectTransform;
  Ref<UiImage> linkImage;
  Argument cachedArgument;
  TweenHandle tween;
};

}  // namespace tw

#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "common/services/localization/text_localizer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "game/stage_data/stage_data.h"

namespace tw {

class Button;
class RectTransform;
class SceneObject;
class Text;
class UiImage;
class UnlockAnimator;

// One stage button of the stage map, in one of four looks: locked (covered by a block with a
// padlock, no number), unlocked, cleared (a mark on a paler face) and highlighted (unlocked
// and not cleared, with a pulsing frame). A cleared stage shows its best move count under
// its number, and a star in the other top corner when that best is at par.
class StageSelectItemView : public Component {
 public:
  struct Argument {
    const tw::StageData* StageData = nullptr;
    bool IsUnlocked = false;
    bool IsUnlockAnim = false;
    bool IsUnlockAnimWithSE = false;
    bool IsCleared = false;
    bool IsHighlight = false;
    // The fewest moves the stage was cleared in; shown only when cleared.
    std::optional<int> BestMoveCount;
    // That best is no more than the stage's par.
    bool IsAtPar = false;
    std::function<void(IdSet)> OnClick;
    glm::vec2 Pos{0.0f};
  };
  struct Parts {
    RectTransform* viewRectTransform = nullptr;
    UiImage* image = nullptr;
    Button* button = nullptr;
    Text* stageIdText = nullptr;
    SceneObject* clearedObj = nullptr;
    UiImage* shadowFrameImage = nullptr;
    UnlockAnimator* unlockAnimator = nullptr;
    // Shown while the keyboard or gamepad focus is on the button.
    SceneObject* focusObj = nullptr;
    // The best move count, through a TextLocalizer on its object; "{0}" in each language's
    // template is the count.
    Text* bestText = nullptr;
    std::vector<LocalizedTextData> bestTemplates;
    // The at-par mark.
    SceneObject* parObj = nullptr;
  };
  static constexpr const char* BEST_TEXT_TEMPLATE = "Best {0}";
  static constexpr float SELECT_SCALE = 1.2f;
  static constexpr double SELECT_DURATION = 0.4;
  static constexpr float HIGHLIGHT_SCALE = 1.8f;
  static constexpr double HIGHLIGHT_DURATION = 1.6;
  static constexpr glm::vec4 FACE_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 CLEARED_FACE_COLOR{0.84f, 0.93f, 0.90f, 1.0f};

  explicit StageSelectItemView(Parts parts);

  void Init(Argument arg);
  const Argument& CachedArgument() const { return cachedArgument; }
  IdSet StageIdSet() const;
  Button* GetButton() const { return parts.button; }
  RectTransform* ViewRect() const { return parts.viewRectTransform; }
  void SetFocused(bool focused);

 protected:
  void Awake() override;

 private:
  void SetUnlocked(bool isUnlocked);
  void SetCleared(bool isCleared);
  void SetBest(std::optional<int> best, bool atPar);
  void SetHighlight(bool isHighlight);
  void PlaySelectAnimation();

  Parts parts;
  Argument cachedArgument;
  TweenHandle highlightTween;
  TweenHandle selectTween;
};

}  // namespace tw

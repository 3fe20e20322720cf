#pragma once

#include <functional>
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "select/i_stage_select_view.h"

namespace tw {

class Button;
class CanvasGroup;
class StageColorDataHolder;
class StageDataHolder;
class StageGroupItemView;
class PageScrollRect;

// The group picker: one full-width page per stage group, paged by drag, by the page buttons
// and by Left/Right; pressing a page (or Enter) opens that group's map.
class StageGroupSelectView : public Component, public IStageSelectView {
 public:
  static constexpr const char* VIEW_NAME = "group";
  static constexpr double FADE_DURATION = 0.4;

  struct Parts {
    Button* backButton = nullptr;
    PageScrollRect* pageScrollRect = nullptr;
    CanvasGroup* canvasGroup = nullptr;
  };

  explicit StageGroupSelectView(Parts parts) : parts(parts) {}

  std::function<void()> OnBackButtonAction;
  std::function<void(int)> OnShowPageAction;
  std::function<void(int)> OnSelectButtonAction;

  void Initialize(std::shared_ptr<StageDataHolder> stageDataHolder,
                  std::shared_ptr<const StageColorDataHolder> colorDataHolder);
  void Show(int groupId, std::function<void()> onComplete);
  void Hide(std::function<void()> onComplete);

  // Keyboard and gamepad: page by `delta`, press the page on show, press back. Nothing while
  // the picker is not on show.
  void ChangePageBy(int delta);
  void PressCurrentPage();
  void PressBack();

  bool IsOnShow() const;
  StageGroupItemView* PageView(int pageIndex) const;
  PageScrollRect& PageScroll() const { return *parts.pageScrollRect; }

 protected:
  void Awake() override;

 private:
  Parts parts;
  std::shared_ptr<StageDataHolder> cachedStageDataHolder;
  std::shared_ptr<const StageColorDataHolder> cachedColorDataHolder;
  std::vector<Ref<StageGroupItemView>> pages;
  TweenHandle tween;
  bool hiding = false;
};

}  // namespace tw

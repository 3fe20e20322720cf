#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "common/services/localization/text_localizer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "select/i_stage_select_view.h"
#include "select/stage_select_view_factory.h"
#include "select/stage_select_view_unit_creator.h"

namespace tw {

class Button;
class CanvasGroup;
class StageColorDataHolder;
class StageDataHolder;
class ScrollRect;
class Text;

// The stage map: the stages of one group as buttons on a vertically scrolling page, joined
// by links, opened scrolled so that a target stage sits at a fixed height. The arrow keys
// move a focus between the buttons; a choice by key goes through the button as a tap does.
// Where Tab puts the UI's focus on a button, the map's focus follows it, so one stage is
// marked and the arrows go on from there.
class StageSelectView : public Component, public IStageSelectView {
 public:
  static constexpr const char* VIEW_NAME = "map";
  static constexpr double SHOW_DURATION = 0.4;
  static constexpr double SHOW_LINKS_DURATION = 0.2;
  static constexpr double HIDE_LINKS_DURATION = 0.12;
  // The target sits 1/1.6 of the viewport's height below its top edge.
  static constexpr float VIEWPORT_DIVISOR = 1.6f;
  // Sub-stage columns spread no wider than a portrait screen.
  static constexpr float MAX_CONTENT_WIDTH = 1080.0f;
  static constexpr const char* GROUP_TITLE_TEMPLATE = "GROUP {0}";

  struct Parts {
    CanvasGroup* canvasGroup = nullptr;
    Button* backButton = nullptr;
    ScrollRect* scrollRect = nullptr;
    StageSelectViewFactory::ItemTemplate itemViewOrigin;
    StageSelectViewFactory::LinkTemplate linkViewOrigin;
    RectTransform* linkParent = nullptr;
    CanvasGroup* linkCanvasGroup = nullptr;
    // "GROUP 2" over the map, through a TextLocalizer on its object; "{0}" in each
    // language's template is the group's number (none: GROUP_TITLE_TEMPLATE).
    Text* groupTitle = nullptr;
    std::vector<LocalizedTextData> groupTitleTemplates;
  };

  explicit StageSelectView(Parts parts);

  std::function<void()> OnBackButtonAction;
  std::function<void(int)> OnSelectButtonAction;

  void Initialize(std::shared_ptr<StageDataHolder> stageDataHolder,
                  std::shared_ptr<const StageColorDataHolder> colorDataHolder);
  void Show(IdSet targetIdSet, const std::vector<IdSet>& unlockIdSets);
  // Links fade in HIDE_LINKS_DURATION, then the map in max(duration - 0.2, 0).
  void Hide(float duration, std::function<void()> onComplete);
  glm::vec2 GetScrollNormalizedPos(const StageSelectItemView* centerItemView) const;

  // Keyboard and gamepad: move the focus to the nearest button that way (x right, y up),
  // press the focused button, press back. Nothing while the map is not on show.
  void MoveFocus(glm::ivec2 direction);
  void PressFocused();
  void PressBack();

  bool IsOnShow() const;
  StageSelectItemView* ItemView(IdSet idSet) const;
  StageSelectItemView* FocusedItemView() const;
  const StageSelectViewFactory* Factory() const { return cachedFactory.get(); }
  const TweenHandle& Tween() const { return tween; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void SetFocus(StageSelectItemView* view);
  void ShowGroupTitle(int groupId);
  // Scrolls the least that brings the button wholly into view.
  void ScrollIntoView(const StageSelectItemView& view);

  Parts parts;
  std::unique_ptr<StageSelectViewFactory> cachedFactory;
  std::shared_ptr<StageDataHolder> cachedStageDataHolder;
  std::shared_ptr<const StageColorDataHolder> cachedColorDataHolder;
  StageSelectViewUnitCreator::ItemViewMap itemViews;
  std::optional<IdSet> focused;
  TweenHandle tween;
  bool hiding = false;
};

}  // namespace tw

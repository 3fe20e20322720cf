#pragma once

#include <memory>
#include <optional>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "game/stage_data/id_set.h"
#include "select/select_scene.h"

namespace tw {

class BgGradationController;
class MeshRenderer;
class StageColorDataHolder;
class StageDataHolder;
class StageGroupSelectView;
class StageSelectCameraMover;
class StageSelectView;

// The stage-select screen: switches between the group picker and the stage map, with the
// camera move, the floor's fade and the background colours of each group, and leaves for
// the title or a stage.
class StageSelectCanvas : public Component {
 public:
  // Where the picker's back button leads.
  static constexpr const char* TITLE_SCENE_NAME = "Title";
  static constexpr float GROUP_FLOOR_ALPHA = 0.5f;
  static constexpr double FLOOR_FADE_DURATION = 0.2;
  static constexpr float MAP_BACK_HIDE_DURATION = 0.3f;
  static constexpr float STAGE_CHOSEN_HIDE_DURATION = 0.72f;

  struct Parts {
    StageGroupSelectView* stageGroupSelectView = nullptr;
    StageSelectView* stageSelectView = nullptr;
    BgGradationController* bgGradationController = nullptr;
    StageSelectCameraMover* cameraMover = nullptr;
    MeshRenderer* floorMeshRenderer = nullptr;
    std::shared_ptr<StageDataHolder> stageDataHolder;
    std::shared_ptr<const StageColorDataHolder> colorDataHolder;
  };

  explicit StageSelectCanvas(Parts parts);

  void Initialize();
  void Show(const SelectSceneArgument& argument);
  void FadeFloor(float alpha, bool isImmediate);

  const std::optional<IdSet>& CachedIdSet() const { return cachedIdSet; }
  float FloorAlpha() const;
  StageGroupSelectView& GroupView() const { return *parts.stageGroupSelectView; }
  StageSelectView& MapView() const { return *parts.stageSelectView; }

 protected:
  void Awake() override;

 private:
  void OnGroupBack();
  void OnGroupChosen(int groupId);
  void OnPageShown(int groupId);
  void OnMapBack();
  void OnStageChosen(int stageId);
  void SetGroupColors(int groupId, bool fade);

  Parts parts;
  std::optional<IdSet> cachedIdSet;
  TweenHandle floorTween;
};

}  // namespace tw

/*
 * Drives the two views by callbacks: Awake hooks their buttons to the handlers here, and each
 * handler hides one view and continues from that hide's completion. Initialize hands both views
 * the data holders and must come before Show, which opens one view directly without a transition.
 * cachedIdSet carries the current group from Show or a group choice to the way back from the map.
 * Leaving for another scene starts the load first and lets the change happen once the view has
 * faded out.
 */
#include "select/stage_select_canvas.h"

#include "common/kit/bg_gradation_controller.h"
#include "common/services/audio/se_manager.h"
#include "common/services/scene_base.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "game/stage_data/game_scene_argument.h"
#include "game/stage_data/stage_data_holder.h"
#include "select/stage_group_select_view.h"
#include "select/stage_select_camera_mover.h"
#include "select/stage_select_choice_handler.h"
#include "select/stage_select_view.h"

namespace tw {

StageSelectCanvas::StageSelectCanvas(Parts parts) : parts(std::move(parts)) {}

void StageSelectCanvas::Awake() {
  StageGroupSelectView& group = *parts.stageGroupSelectView;
  group.OnBackButtonAction = [this] { OnGroupBack(); };
  group.OnSelectButtonAction = [this](int groupId) { OnGroupChosen(groupId); };
  group.OnShowPageAction = [this](int groupId) { OnPageShown(groupId); };
  StageSelectView& map = *parts.stageSelectView;
  map.OnBackButtonAction = [this] { OnMapBack(); };
  map.OnSelectButtonAction = [this](int stageId) { OnStageChosen(stageId); };
}

void StageSelectCanvas::Initialize() {
  parts.stageGroupSelectView->Initialize(parts.stageDataHolder, parts.colorDataHolder);
  parts.stageSelectView->Initialize(parts.stageDataHolder, parts.colorDataHolder);
  FadeFloor(0.0f, true);
}

void StageSelectCanvas::Show(const SelectSceneArgument& argument) {
  // An explicit target wins, then the catalogue's recommendation, then IdSet::First().
  std::optional<IdSet> target = argument.TargetIdSet;
  if (!target && parts.stageDataHolder) target = parts.stageDataHolder->GetRecommendIdSet();
  // Only an empty catalogue has nothing to recommend.
  const IdSet shown = target.value_or(IdSet::First());
  float floorAlpha = 0.0f;
  if (argument.IsGroupView) {
    parts.stageGroupSelectView->Show(shown.groupId, nullptr);
    floorAlpha = GROUP_FLOOR_ALPHA;
  } else {
    parts.stageSelectView->Show(shown, argument.UnlockIdSets);
  }
  FadeFloor(floorAlpha, true);
  parts.cameraMover->Initialize(argument.IsGroupView);
  // Remembered so that OnMapBack can reopen the picker on this group, even when the map was opened
  // directly.
  cachedIdSet = shown;
  SetGroupColors(shown.groupId, true);
}

void StageSelectCanvas::SetGroupColors(int groupId, bool fade) {
  // A missing holder, controller or colour entry leaves the background as it is.
  if (!parts.colorDataHolder || !parts.bgGradationController) return;
  if (auto colors = parts.colorDataHolder->GetDefaultColorData(groupId)) {
    parts.bgGradationController->SetGradation(colors->BgBottomColor, colors->BgTopColor, fade);
  }
}

float StageSelectCanvas::FloorAlpha() const {
  return parts.floorMeshRenderer ? parts.floorMeshRenderer->GetMaterial().Color().a : 0.0f;
}

void StageSelectCanvas::FadeFloor(float alpha, bool isImmediate) {
  // Ends the previous fade first, or two tweens would write the same material's alpha.
  floorTween.Kill();
  MeshRenderer* floor = parts.floorMeshRenderer;
  if (!floor) return;
  // Starts from the alpha the material has now, so a fade that interrupts another goes on without
  // a jump. The lambdas hold a raw pointer to the floor, which is why the tween is linked to the
  // floor and not to this canvas.
  floorTween = Tweens::To([floor] { return floor->GetMaterial().Color().a; },
                          [floor](float a) {
                            glm::vec4 c = floor->GetMaterial().Color();
                            c.a = a;
                            floor->GetMaterial().SetColor(c);
                            // Nothing to draw once it has faded out.
                            floor->SetEnabled(a > 0.0f);
                          },
                          alpha, isImmediate ? 0.0 : FLOOR_FADE_DURATION)
                   .SetLink(*floor);
}

void StageSelectCanvas::OnGroupBack() {
  SceneDoor<void>::PreLoad(TITLE_SCENE_NAME);
  // From the picker's height 0 this goes on down to -20, away from the map's side.
  parts.cameraMover->MoveDown();
  parts.stageGroupSelectView->Hide([] { SceneLoader::AllowChangeScene(); });
  FadeFloor(0.0f, false);
}

void StageSelectCanvas::OnGroupChosen(int groupId) {
  StageSelectChoiceHandler::ChooseGroup(groupId);
  parts.cameraMover->MoveUp();
  cachedIdSet = parts.stageDataHolder ? parts.stageDataHolder->GetRecommendIdSet(groupId)
                                      : std::optional<IdSet>{};
  // With no holder or no recommendation for the group, {groupId, 1, 0} stands in, so group 3 gives
  // {3, 1, 0}.
  if (!cachedIdSet) cachedIdSet = IdSet{groupId, 1, 0};
  // Copied by value for the callback, which runs after the picker's fade and must not depend on
  // later changes to cachedIdSet.
  const IdSet target = *cachedIdSet;
  parts.stageGroupSelectView->Hide([this, target] { parts.stageSelectView->Show(target, {}); });
  FadeFloor(0.0f, false);
}

void StageSelectCanvas::OnPageShown(int groupId) {
  SetGroupColors(groupId, true);
  if (SEManager* se = SEManager::I()) se->Play(SEClipName::FIT_GROUP_ITEM, std::nullopt, 128);
}

void StageSelectCanvas::OnMapBack() {
  const int groupId = cachedIdSet ? cachedIdSet->groupId : 1;
  // Unlike the way up, where the camera starts at once, the camera, picker and floor wait here
  // until the map has faded out.
  parts.stageSelectView->Hide(MAP_BACK_HIDE_DURATION, [this, groupId] {
    parts.cameraMover->MoveDown();
    parts.stageGroupSelectView->Show(groupId, nullptr);
    FadeFloor(GROUP_FLOOR_ALPHA, false);
  });
}

void StageSelectCanvas::OnStageChosen(int stageId) {
  const IdSet chosen = IdSet::ToIdSet(stageId);
  StageSelectChoiceHandler::ChooseStage(chosen);
  // The load runs under the 0.72 second fade; AllowChangeScene comes when the fade completes.
  SceneDoor<GameSceneArgument>::PreLoad(GAME_SCENE_NAME, GameSceneArgument{chosen});
  parts.stageSelectView->Hide(STAGE_CHOSEN_HIDE_DURATION, [] { SceneLoader::AllowChangeScene(); });
}

}  // namespace tw

/*
 * Puts up the matching tutorial card when a stage loads. OnLoad looks the stage up, destroys the
 * card it replaces, makes a new one through the template function, and gives it its words and
 * picture. `instance` tracks the current card without owning it, since a card destroys itself once
 * closed.
 */
#include "game/flow/tutorial_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/scene/scene_object.h"
#include "game/flow/tutorial_controller.h"
#include "game/state/game_state_handler.h"

namespace tw {

std::shared_ptr<tw::Sprite> TutorialData::Picture() const {
  // A given picture wins over `Load`. The loaded one is not stored here, so each call without a
  // given picture runs `Load` again.
  if (!Sprite && Load) return Load();
  return Sprite;
}

TutorialManager::TutorialManager(std::vector<TutorialData> tutorials, CardTemplate tutorialPrefab,
                                 Transform* cardParent)
    : tutorials(std::move(tutorials)),
      tutorialPrefab(std::move(tutorialPrefab)),
      cardParent(cardParent ? &cardParent->Object() : nullptr) {}

void TutorialManager::Awake() {
  GameStateHandler::OnLoadEvent()
      .Subscribe([this](const IdSet& idSet) { OnLoad(idSet); })
      .AddTo(*this);
}

const TutorialData* TutorialManager::Find(const IdSet& idSet) const {
  auto it = std::find_if(tutorials.begin(), tutorials.end(),
                         [&](const TutorialData& t) { return t.idSet == idSet; });
  return it == tutorials.end() ? nullptr : &*it;
}

void TutorialManager::OnLoad(const IdSet& idSet) {
  const TutorialData* entry = Find(idSet);
  if (!entry) return;
  if (TutorialController* old = instance.Get()) old->Object().Destroy();
  // Reset before the template check, so that Instance() does not return the old card if no new one
  // can be made.
  instance.Reset();
  if (!Require(tutorialPrefab, "tutorialPrefabがありません")) return;
  SceneObject* parentObject = cardParent.Get();
  // Falls back to this object when no parent was given or the Ref no longer yields one.
  Transform& parent = parentObject ? parentObject->GetTransform() : GetTransform();
  TutorialController& card = tutorialPrefab(parent);
  instance = &card;
  card.SetWords(entry->title, entry->caption);
  // The picture may be null; Show then uses a plain card.
  card.Show(entry->Picture());
}

}  // namespace tw

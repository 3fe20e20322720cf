#include "game/flow/tutorial_manager.h"

#include <algorithm>

#include "common/services/localization/image_localizer.h"
#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_image.h"
#include "game/flow/tutorial_controller.h"
#include "game/state/game_state_handler.h"

namespace tw {

std::shared_ptr<tw::Sprite> TutorialData::SpriteFor(LocalizeManager::Language language) const {
  if (!Sprite && !EnglishSprite && Draw) return Draw(language);
  if (language == LocalizeManager::Language::En && EnglishSprite) return EnglishSprite;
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
  instance.Reset();
  if (!Require(tutorialPrefab, "tutorialPrefabがありません")) return;
  SceneObject* parentObject = cardParent.Get();
  Transform& parent = parentObject ? parentObject->GetTransform() : GetTransform();
  TutorialController& card = tutorialPrefab(parent);
  instance = &card;
  const LocalizeManager::Language shown = LocalizeManager::CurrentLanguage().Value();
  std::shared_ptr<tw::Sprite> sprite = entry->SpriteFor(shown);
  card.Show(sprite);
  // The picture follows the language while the card is up; a picture is drawn only when
  // its language is asked for.
  UiImage* picture = card.TutorialImage();
  if (!picture) return;
  std::vector<LocalizedImageData> pictures;
  for (LocalizeManager::Language language :
       {LocalizeManager::Language::Ja, LocalizeManager::Language::En}) {
    const std::string name =
        "tutorial/" + idSet.ToString() + "/" + std::string(LocalizeManager::LanguageName(language));
    if (language == shown && sprite) {
      SpriteRegistry::I().Register(name, sprite);
    } else {
      SpriteRegistry::I().RegisterSource(
          name, [data = *entry, language] { return data.SpriteFor(language); });
    }
    pictures.push_back({language, name});
  }
  picture->Object().AddComponent<ImageLocalizer>().dataList = std::move(pictures);
}

}  // namespace tw

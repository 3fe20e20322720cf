#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "common/services/localization/text_localizer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/stage_data/id_set.h"

namespace tw {

class Sprite;
class TutorialController;
class Transform;

// The card shown on one stage: a picture with a title and a caption laid over it in the
// current language. The picture is given, or read by `Load` when the card is first shown,
// so that a scene does not pay for every card it might show.
struct TutorialData {
  tw::IdSet idSet{};
  std::shared_ptr<tw::Sprite> Sprite{};
  std::vector<LocalizedTextData> title{};
  std::vector<LocalizedTextData> caption{};
  // Used when no picture is given; it should keep what it reads.
  std::function<std::shared_ptr<tw::Sprite>()> Load{};

  std::shared_ptr<tw::Sprite> Picture() const;
};

// Shows a stage's tutorial card each time that stage loads (a retry shows it again); the
// card of the previous load goes. At most one card exists at a time.
class TutorialManager : public Component {
 public:
  using CardTemplate = std::function<TutorialController&(Transform& parent)>;

  // Cards are made under `cardParent` (null: this object).
  TutorialManager(std::vector<TutorialData> tutorials, CardTemplate tutorialPrefab,
                  Transform* cardParent = nullptr);

  // The first entry for the stage, or null.
  const TutorialData* Find(const IdSet& idSet) const;
  // The card shown now, or null.
  TutorialController* Instance() const { return instance.Get(); }
  const std::vector<TutorialData>& Tutorials() const { return tutorials; }

 protected:
  void Awake() override;

 private:
  void OnLoad(const IdSet& idSet);

  std::vector<TutorialData> tutorials;
  CardTemplate tutorialPrefab;
  Ref<SceneObject> cardParent;
  Ref<TutorialController> instance;
};

}  // namespace tw

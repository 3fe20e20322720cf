#pragma once

#include <string>
#include <vector>

#include "common/services/localization/localize_manager.h"
#include "engine/scene/component.h"

namespace tw {

// Whatever shows a picture besides the UI image. Pictures are named as in the sprite
// registry.
class ISpriteTarget {
 public:
  virtual ~ISpriteTarget() = default;
  virtual void SetSprite(const std::string& sprite) = 0;
};

struct LocalizedImageData {
  LocalizeManager::Language language = LocalizeManager::Language::Ja;
  std::string sprite;
};

// Keeps the picture of its object in the current language. It writes to the given target,
// else the first ISpriteTarget component of its object, else its image (by sprite name).
class ImageLocalizer : public Component {
 public:
  std::vector<LocalizedImageData> dataList;

  void SetTarget(ISpriteTarget* target) { explicitTarget = target; }
  // Shows the first entry of `language`; without one the picture stays as it is.
  void LocalizeImage(LocalizeManager::Language language);

 protected:
  void Start() override;

 private:
  ISpriteTarget* Target() const;
  ISpriteTarget* explicitTarget = nullptr;
};

}  // namespace tw

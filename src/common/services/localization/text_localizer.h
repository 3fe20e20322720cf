#pragma once

#include <string>
#include <vector>

#include "common/services/localization/localize_manager.h"
#include "engine/scene/component.h"

namespace tw {

class SceneObject;

// Whatever shows a text besides the UI's styled text.
class ITextTarget {
 public:
  virtual ~ITextTarget() = default;
  virtual void SetText(const std::string& text) = 0;
};

struct LocalizedTextData {
  LocalizeManager::Language language = LocalizeManager::Language::Ja;
  std::string text;
};

// Keeps the text of its object in the current language. It writes to the given target, else
// the first ITextTarget component of its object, else its styled text.
class TextLocalizer : public Component {
 public:
  std::vector<LocalizedTextData> dataList;

  void SetTarget(ITextTarget* target) { explicitTarget = target; }
  // Shows the first entry of `language`; without one the text stays as it is.
  void LocalizeText(LocalizeManager::Language language);
  // The localizer of `object` (added when it has none) with `entries`, shown at once in the
  // current language.
  static TextLocalizer& Show(SceneObject& object, std::vector<LocalizedTextData> entries);

 protected:
  void Start() override;

 private:
  ITextTarget* Target() const;
  ITextTarget* explicitTarget = nullptr;
};

}  // namespace tw

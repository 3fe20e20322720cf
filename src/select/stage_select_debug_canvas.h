#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/stage_data/id_set.h"

namespace tw {

class Button;
class StageDataHolder;
class TextInput;

// The developer's panel of the select screen: rewrites the cleared-stage record (lock
// everything, unlock everything, or every stage up to a typed one) and reopens the select
// scene to show it.
class StageSelectDebugCanvas : public Component {
 public:
  static constexpr const char* VIEW_NAME = "debug";
  // Not below the packed number of any stage.
  static constexpr IdSet UNLOCK_ALL_ID_SET{99, 99, 9};

  struct Parts {
    TextInput* inputField = nullptr;
    Button* lockAllButton = nullptr;
    Button* unlockAllButton = nullptr;
    Button* unlockUntilButton = nullptr;
    Button* closeButton = nullptr;
    std::shared_ptr<StageDataHolder> stageDataHolder;
  };

  explicit StageSelectDebugCanvas(Parts parts);

  void LockAll();
  void UnlockAll();
  // Nothing for an absent identifier (text that does not parse).
  void UnlockUntil(std::optional<IdSet> untilIdSet);
  // The select scene's regular opening, with its default argument.
  static void ReloadScene();
  // The typed text as an identifier, white space at both ends trimmed.
  static std::optional<IdSet> ParseIdSet(std::string_view text);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Parts parts;
};

}  // namespace tw

#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class StageCreator;
class StageDataHolder;

// Holds what the stage editor works on; it does nothing while the game runs.
class EditStageController : public Component {
 public:
  EditStageController(std::shared_ptr<StageDataHolder> stageDataHolder = nullptr,
                      StageCreator* creator = nullptr)
      : stageDataHolder(std::move(stageDataHolder)), creator(creator) {}

  const std::shared_ptr<StageDataHolder>& GetStageDataHolder() const { return stageDataHolder; }
  StageCreator* Creator() const { return creator.Get(); }

 private:
  std::shared_ptr<StageDataHolder> stageDataHolder;
  Ref<StageCreator> creator;
};

}  // namespace tw

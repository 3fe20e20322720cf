#include "select/select_scene.h"

#include <fmt/format.h>

#include "engine/core/log.h"

namespace tw {

namespace {
std::optional<SelectScene::Argument>& Last() {
  static std::optional<SelectScene::Argument> last;
  return last;
}
}  // namespace

const std::optional<SelectScene::Argument>& SelectScene::LastArgument() {
  return Last();
}

void SelectScene::OnStartScene(const Argument& argument) {
  startedWith = argument;
  Last() = argument;
  std::string unlocks;
  for (const IdSet& id : argument.UnlockIdSets) {
    unlocks += unlocks.empty() ? id.ToString() : ", " + id.ToString();
  }
  Log::Info(fmt::format("Select: {} view, target {}, unlocked [{}]",
                        argument.IsGroupView ? "group" : "stage map",
                        argument.TargetIdSet ? argument.TargetIdSet->ToString() : "none", unlocks));
}

}  // namespace tw

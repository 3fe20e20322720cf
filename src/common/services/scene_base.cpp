/*
 * Derives a scene name from a class name: "tw::TitleScene" loses its qualifier and every "Scene",
 * leaving "Title".
 */
#include "common/services/scene_base.h"

namespace tw {

std::string SceneNameOfClass(std::string_view className) {
  if (size_t at = className.rfind("::"); at != std::string_view::npos) {
    className.remove_prefix(at + 2);
  }
  std::string name(className);
  for (size_t at; (at = name.find("Scene")) != std::string::npos;) name.erase(at, 5);
  return name;
}

}  // namespace tw

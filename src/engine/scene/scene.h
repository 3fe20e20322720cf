#pragma once

#include <string>
#include <vector>

namespace tw {

class SceneObject;

// A set of root objects. The active scene receives new objects; the persistent scene keeps
// objects across scene changes.
class Scene {
 public:
  explicit Scene(std::string name) : name(std::move(name)) {}
  const std::string& Name() const { return name; }
  const std::vector<SceneObject*>& Roots() const { return roots; }

 private:
  friend class SceneObject;
  friend class World;
  std::string name;
  std::vector<SceneObject*> roots;
};

}  // namespace tw

#include "engine/render/material.h"

namespace tw {

float Material::GetFloat(const std::string& name, float fallback) const {
  auto it = floats.find(name);
  return it == floats.end() ? fallback : it->second;
}

glm::vec4 Material::GetColor(const std::string& name, glm::vec4 fallback) const {
  auto it = colors.find(name);
  return it == colors.end() ? fallback : it->second;
}

}  // namespace tw

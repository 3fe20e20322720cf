/*
 * Stores properties by name and mirrors those the shader reads into shading, so both must be
 * written together. Each set raises the shared change count, even when the value stays the same.
 */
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

void Material::SetFloat(const std::string& name, float value) {
  floats[name] = value;
  ++changes;
  if (name == FLOAT_RIM) {
    shading.hasRim = true;
    shading.rim = value;
  } else if (name == FLOAT_UNLIT) {
    shading.unlit = value;
  } else if (name == FLOAT_EDGE) {
    shading.edge = value;
  }
}

void Material::SetColor(const std::string& name, const glm::vec4& value) {
  colors[name] = value;
  ++changes;
  // Emission keeps no alpha in shading; the map still holds all four components.
  if (name == COLOR_EMISSION) {
    shading.emission = glm::vec3(value);
  } else if (name == COLOR_EDGE) {
    shading.edgeColor = value;
  }
}

}  // namespace tw

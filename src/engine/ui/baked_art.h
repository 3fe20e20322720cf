#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

namespace tw {

class Sprite;

// The pictures made at build time by the art tool (tools/art): PNG files under one folder,
// named by their path inside it ("ui/undo.png").
namespace BakedArt {

// The folder read from: the one last given to SetDirectory, else the one this build baked.
std::filesystem::path Directory();
void SetDirectory(const std::filesystem::path& directory);

// Reads a baked picture once per process; later calls share it. Null, and one logged
// message naming the file, when it is missing, broken or not `size` pixels (when given).
std::shared_ptr<Sprite> Load(std::string_view file, glm::ivec2 size = glm::ivec2(0));

}  // namespace BakedArt
}  // namespace tw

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

// A baked picture, once per process; later calls share it. Null, and one logged message
// naming the file, when it is missing, no picture or not `size` pixels (when given). Only
// the file's header is read here: the pixels are decoded when the picture is first drawn,
// or by ReadNextPending before that. A file whose pixels then fail to decode is named in
// the log and draws clear.
std::shared_ptr<Sprite> Load(std::string_view file, glm::ivec2 size = glm::ivec2(0));

// Decodes the pixels of one loaded picture not decoded yet; false when none is left. The
// program calls it once a frame after the first, so pictures are ready before they show.
bool ReadNextPending();

}  // namespace BakedArt
}  // namespace tw

#include "engine/ui/baked_art.h"

#include <fmt/format.h>

#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/ui/sprite.h"

namespace tw::BakedArt {

namespace {
std::filesystem::path& DirectorySlot() {
  static auto* directory = new std::filesystem::path(TW_BAKED_ART_DIR);
  return *directory;
}
}  // namespace

std::filesystem::path Directory() {
  return DirectorySlot();
}

void SetDirectory(const std::filesystem::path& directory) {
  DirectorySlot() = directory;
}

std::shared_ptr<Sprite> Load(std::string_view file, glm::ivec2 size) {
  // Failures are kept too, so a missing file is reported once and not read again.
  static auto* cache = new std::map<std::string, std::shared_ptr<Sprite>, std::less<>>();
  const std::filesystem::path path = Directory() / file;
  const std::string key = path.lexically_normal().string();
  if (auto it = cache->find(key); it != cache->end()) return it->second;
  std::shared_ptr<Sprite>& slot = (*cache)[key];
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    Log::Error(fmt::format("baked art missing: {} (build the tw_art target)", path.string()));
    return nullptr;
  }
  const Image image = ReadImage(path);
  if (image.Empty()) {
    Log::Error(fmt::format("baked art broken: {} is no picture", path.string()));
    return nullptr;
  }
  if (size != glm::ivec2(0) && (image.width != size.x || image.height != size.y)) {
    Log::Error(fmt::format("baked art broken: {} is {}x{} pixels, not {}x{}", path.string(),
                           image.width, image.height, size.x, size.y));
    return nullptr;
  }
  slot = Sprite::FromImage(image, std::filesystem::path(file).replace_extension().string());
  return slot;
}

}  // namespace tw::BakedArt

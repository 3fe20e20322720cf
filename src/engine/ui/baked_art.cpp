/*
 * Finds picture files under one folder and turns them into shared sprites, putting off the costly
 * decoding. Load checks the file and its header size, makes a deferred texture with a function
 * that reads the pixels later, and queues that texture. ReadNextPending works through the queue
 * from the front. The folder, the sprite cache and the queue are shared by the whole process, with
 * no locking here.
 */
#include "engine/ui/baked_art.h"

#include <fmt/format.h>

#include <deque>
#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/ui/sprite.h"

namespace tw::BakedArt {

namespace {
std::filesystem::path& DirectorySlot() {
  // Allocated once and never deleted, so it is still usable while other statics are destroyed at
  // exit.
  static auto* directory = new std::filesystem::path(TW_BAKED_ART_DIR);
  return *directory;
}

// Textures loaded whose pixels are still in their files, oldest first.
std::deque<std::weak_ptr<const Texture>>& Pending() {
  static auto* pending = new std::deque<std::weak_ptr<const Texture>>();
  return *pending;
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
  // The key holds the folder too, so a new directory gets its own entries; normalising makes
  // "ui/../ui/undo.png" and "ui/undo.png" share one.
  const std::string key = path.lexically_normal().string();
  if (auto it = cache->find(key); it != cache->end()) return it->second;
  // This inserts a null entry at once, which the early returns below leave in place as the
  // remembered failure.
  std::shared_ptr<Sprite>& slot = (*cache)[key];
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    Log::Error(fmt::format("baked art missing: {} (build the tw_art target)", path.string()));
    return nullptr;
  }
  const std::optional<glm::ivec2> found = ReadImageSize(path);
  if (!found) {
    Log::Error(fmt::format("baked art broken: {} is no picture", path.string()));
    return nullptr;
  }
  if (size != glm::ivec2(0) && *found != size) {
    Log::Error(fmt::format("baked art broken: {} is {}x{} pixels, not {}x{}", path.string(),
                           found->x, found->y, size.x, size.y));
    return nullptr;
  }
  auto texture = Texture::Deferred(found->x, found->y, [path, expected = *found] {
    Image image = ReadImage(path);
    if (image.width != expected.x || image.height != expected.y) {
      Log::Error(fmt::format("baked art broken: {} cannot be decoded", path.string()));
      return std::vector<uint8_t>();
    }
    return std::move(image.rgba);
  });
  // The queue keeps only a weak pointer, so waiting to be decoded does not keep a texture alive.
  Pending().push_back(texture);
  slot = std::make_shared<Sprite>(std::move(texture), glm::vec4(0.0f), glm::vec4(0.0f), 1.0f,
                                  std::filesystem::path(file).replace_extension().string());
  return slot;
}

bool ReadNextPending() {
  std::deque<std::weak_ptr<const Texture>>& pending = Pending();
  while (!pending.empty()) {
    const std::shared_ptr<const Texture> texture = pending.front().lock();
    // Removed before the fill, so each entry is tried once, whether or not Fill succeeds.
    pending.pop_front();
    if (texture && texture->Fill()) return true;
  }
  return false;
}

}  // namespace tw::BakedArt

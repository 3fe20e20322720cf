/*
 * Makes sprites from raw pixels, images or files and keeps them by name. Load shares one sprite
 * per normalized path, while the registry holds for a name either a finished sprite or a source
 * that makes it on the first lookup. Register, RegisterSource and Find clear one map when they
 * fill the other, so a name is never in both.
 */
#include "engine/ui/sprite.h"

#include <algorithm>

#include "engine/core/log.h"

namespace tw {

Sprite::Sprite(std::shared_ptr<Texture> tex, glm::vec4 rect, glm::vec4 b, float ppu, std::string n)
    : texture(std::move(tex)),
      pixelRect(rect),
      border(glm::max(b, glm::vec4(0.0f))),
      pixelsPerUnit(ppu > 0.0f ? ppu : 1.0f),
      name(std::move(n)) {
  // Without a width or a height the region's x and y are dropped too, and the sprite covers the
  // texture from its corner.
  if (texture && (pixelRect.z <= 0.0f || pixelRect.w <= 0.0f)) {
    pixelRect = glm::vec4(0.0f, 0.0f, static_cast<float>(texture->Width()),
                          static_cast<float>(texture->Height()));
  }
}

std::shared_ptr<Sprite> Sprite::FromRgba(int width, int height, const uint8_t* rgba,
                                         std::string name) {
  if (width <= 0 || height <= 0 || !rgba) return nullptr;
  auto t = std::make_shared<Texture>(width, height, Texture::Format::Rgba8);
  // The texture's size decides how many bytes are read, so `rgba` must hold width * height * 4.
  // They are copied; the caller keeps its buffer.
  std::copy_n(rgba, t->Pixels().size(), t->Pixels().begin());
  return std::make_shared<Sprite>(std::move(t), glm::vec4(0.0f), glm::vec4(0.0f), 1.0f,
                                  std::move(name));
}

std::shared_ptr<Sprite> Sprite::FromImage(const Image& image, std::string name) {
  auto t = Texture::FromImage(image);
  if (!t) return nullptr;
  return std::make_shared<Sprite>(std::move(t), glm::vec4(0.0f), glm::vec4(0.0f), 1.0f,
                                  std::move(name));
}

std::shared_ptr<Sprite> Sprite::Load(const std::filesystem::path& path) {
  // Kept for the whole run: pictures are few and shared across scenes.
  static auto* cache = new std::map<std::string, std::shared_ptr<Sprite>>();
  // Spellings such as a/../b.png and b.png share an entry. The path is compared as text only, so a
  // relative and an absolute path to one file are loaded separately.
  const std::string key = path.lexically_normal().string();
  if (auto it = cache->find(key); it != cache->end()) return it->second;
  Image image = ReadImage(path);  // logs what is wrong
  // Nothing is cached for an empty image, so the next call reads the file again.
  if (image.Empty()) return nullptr;
  auto sprite = FromImage(image, path.stem().string());
  (*cache)[key] = sprite;
  return sprite;
}

glm::vec2 Sprite::UvMin() const {
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return glm::vec2(0.0f);
  return glm::vec2(pixelRect.x / static_cast<float>(texture->Width()),
                   pixelRect.y / static_cast<float>(texture->Height()));
}

glm::vec2 Sprite::UvMax() const {
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return glm::vec2(1.0f);
  // In a texture 256 wide, a region at x 64 with width 32 runs from u 0.25 to 0.375.
  return glm::vec2((pixelRect.x + pixelRect.z) / static_cast<float>(texture->Width()),
                   (pixelRect.y + pixelRect.w) / static_cast<float>(texture->Height()));
}

SpriteRegistry& SpriteRegistry::I() {
  static auto* registry = new SpriteRegistry();
  return *registry;
}

void SpriteRegistry::Register(const std::string& name, std::shared_ptr<Sprite> sprite) {
  // A null sprite leaves whatever already had the name in place.
  if (!sprite) {
    Log::Error("sprite " + name + " has no picture");
    return;
  }
  sources.erase(name);
  sprites[name] = std::move(sprite);
}

void SpriteRegistry::RegisterSource(const std::string& name, Source source) {
  sprites.erase(name);
  sources[name] = std::move(source);
}

std::shared_ptr<Sprite> SpriteRegistry::Find(const std::string& name) {
  if (auto it = sprites.find(name); it != sprites.end()) return it->second;
  auto source = sources.find(name);
  if (source == sources.end()) return nullptr;
  std::shared_ptr<Sprite> made = source->second ? source->second() : nullptr;
  // A source that returns null stays registered and is tried again at the next lookup.
  if (made) {
    sources.erase(source);
    sprites[name] = made;
  }
  return made;
}

}  // namespace tw

#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/texture.h"

namespace tw {

// A picture for the UI: a region of a texture, with an optional border for 9-slicing.
// One texture pixel is one canvas unit unless pixelsPerUnit says otherwise.
class Sprite {
 public:
  // `pixelRect` is in texture pixels from the upper left (x, y, width, height); an empty
  // one means the whole texture. `border` is left, bottom, right, top in pixels.
  Sprite(std::shared_ptr<Texture> texture, glm::vec4 pixelRect = glm::vec4(0.0f),
         glm::vec4 border = glm::vec4(0.0f), float pixelsPerUnit = 1.0f, std::string name = "");

  // From pixels made in code (rows top first, 4 bytes a pixel).
  static std::shared_ptr<Sprite> FromRgba(int width, int height, const uint8_t* rgba,
                                          std::string name = "");
  static std::shared_ptr<Sprite> FromImage(const Image& image, std::string name = "");
  // Reads a PNG once; later calls for the same file share it. Null, and a logged message
  // naming the file, when it cannot be read.
  static std::shared_ptr<Sprite> Load(const std::filesystem::path& path);

  const std::string& Name() const { return name; }
  const std::shared_ptr<Texture>& GetTexture() const { return texture; }
  // x, y, width, height in texture pixels from the upper left.
  const glm::vec4& PixelRect() const { return pixelRect; }
  const glm::vec4& Border() const { return border; }
  float PixelsPerUnit() const { return pixelsPerUnit; }
  // Its natural size in canvas units.
  glm::vec2 Size() const { return glm::vec2(pixelRect.z, pixelRect.w) / pixelsPerUnit; }
  // Texture coordinates of the region: u from the left, v from the top.
  glm::vec2 UvMin() const;
  glm::vec2 UvMax() const;

 private:
  std::shared_ptr<Texture> texture;
  glm::vec4 pixelRect;
  glm::vec4 border;
  float pixelsPerUnit;
  std::string name;
};

// Sprites by name, for code that names its pictures (localised images, data files).
class SpriteRegistry {
 public:
  static SpriteRegistry& I();

  using Source = std::function<std::shared_ptr<Sprite>()>;

  void Register(const std::string& name, std::shared_ptr<Sprite> sprite);
  // A picture made the first time it is looked up (drawn pictures nobody may ask for);
  // replaces whatever had the name.
  void RegisterSource(const std::string& name, Source source);
  void Remove(const std::string& name) {
    sprites.erase(name);
    sources.erase(name);
  }
  void Clear() {
    sprites.clear();
    sources.clear();
  }
  // Null when no sprite has that name.
  std::shared_ptr<Sprite> Find(const std::string& name);

 private:
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
  std::map<std::string, Source, std::less<>> sources;
};

}  // namespace tw

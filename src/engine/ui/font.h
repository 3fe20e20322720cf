#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/texture.h"

namespace tw {

// A TrueType font (stb_truetype). Metrics are given for an em size in canvas units; glyph
// bitmaps are rasterised lazily, once per pixel size, into atlas textures of that size.
class Font {
 public:
  // A rasterised glyph. `offset` goes from the pen (on the baseline) to the bitmap's upper
  // left corner, in pixels with y down; `size` is the bitmap's size in pixels.
  struct Glyph {
    bool visible = false;
    glm::vec2 offset{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    std::shared_ptr<Texture> page;
  };

  // Reads a font file once; later calls share it. Null, and a message naming the file,
  // when it cannot be read or is no font.
  static std::shared_ptr<Font> Load(const std::filesystem::path& path);
  // The game's own font (proportional Latin and Japanese) from the file last given to
  // SetDefaultFile, else the one this build made; null, logged once, when it is missing.
  static std::shared_ptr<Font> Default();
  // Where Default reads from (the installed copy); before the first Default call.
  static void SetDefaultFile(const std::filesystem::path& path);
  static std::filesystem::path DefaultFile();
  // From font file bytes; null when they hold no font.
  static std::shared_ptr<Font> FromData(std::vector<uint8_t> data, std::string name);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Name() const { return name; }
  bool HasGlyph(char32_t codepoint) const;
  float Advance(char32_t codepoint, float size) const;
  float Kerning(char32_t left, char32_t right, float size) const;
  float Ascent(float size) const;
  // Below the baseline, positive.
  float Descent(float size) const;
  float LineGap(float size) const;
  // Ascent, descent and gap together: the distance between two baselines.
  float LineHeight(float size) const { return Ascent(size) + Descent(size) + LineGap(size); }

  // Pixel sizes are clamped to 1..MAX_PIXEL_SIZE. Bold is drawn by thickening the strokes.
  static constexpr int MAX_PIXEL_SIZE = 400;
  const Glyph& GetGlyph(char32_t codepoint, int pixelSize, bool bold);
  int AtlasPageCount(int pixelSize) const;
  // How much wider the strokes of a bold glyph are, in pixels at this pixel size.
  static int BoldExtraPixels(int pixelSize);

 private:
  Font() = default;
  struct Atlas {
    std::vector<std::shared_ptr<Texture>> pages;
    int penX = 0;
    int penY = 0;
    int rowHeight = 0;
    std::unordered_map<uint64_t, Glyph> glyphs;
  };
  float EmScale(float size) const;
  Glyph Rasterise(Atlas& atlas, char32_t codepoint, int pixelSize, bool bold);

  std::string name;
  std::vector<uint8_t> data;
  struct Info;
  std::unique_ptr<Info> info;
  std::map<int, Atlas> atlases;
};

}  // namespace tw

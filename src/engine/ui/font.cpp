/*
 * Turns the bytes of a font file into scaled metrics and into glyph bitmaps packed in atlas
 * textures. Load and FromData build a font around stb_truetype's view of the bytes, and the metric
 * methods scale its font units through EmScale. GetGlyph looks in the atlas of the clamped pixel
 * size and on a miss calls Rasterise, which draws into the last page and moves that atlas's pen.
 * The byte buffer must stay unchanged while the font lives, because outlines are read from it at
 * each rasterisation.
 */
#include "engine/ui/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/log.h"

namespace tw {

namespace {
constexpr int PAGE_SIZE = 1024;
// Empty pixels around each glyph, so linear filtering never bleeds in a neighbour.
constexpr int PADDING = 2;
}  // namespace

struct Font::Info {
  stbtt_fontinfo font{};
  float unitsToEm = 0.0f;
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
};

// Defined here because destroying the unique_ptr needs the complete Info, which the header only
// declares.
Font::~Font() = default;

std::shared_ptr<Font> Font::FromData(std::vector<uint8_t> bytes, std::string fontName) {
  auto font = std::shared_ptr<Font>(new Font());
  font->name = std::move(fontName);
  // The bytes move into the font before stbtt_InitFont, which keeps a pointer to them and makes no
  // copy.
  font->data = std::move(bytes);
  font->info = std::make_unique<Info>();
  if (font->data.empty()) return nullptr;
  const int offset = stbtt_GetFontOffsetForIndex(font->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->info->font, font->data.data(), offset)) return nullptr;
  font->info->unitsToEm = stbtt_ScaleForMappingEmToPixels(&font->info->font, 1.0f);
  stbtt_GetFontVMetrics(&font->info->font, &font->info->ascent, &font->info->descent,
                        &font->info->lineGap);
  return font;
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path) {
  static auto* cache = new std::map<std::string, std::shared_ptr<Font>>();
  const std::string key = path.lexically_normal().string();
  // Only successful loads reach the map, so a file that failed is tried again on the next call.
  // The key is normalised as text: "a/../b.ttf" and "b.ttf" share an entry, a relative and an
  // absolute path do not.
  if (auto it = cache->find(key); it != cache->end()) return it->second;
  // Read in one go into the buffer the rasteriser keeps, with no copy on the way.
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  if (ec || !in) {
    Log::Error("cannot read the font " + path.string());
    return nullptr;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // A file that yields fewer bytes than its size fails here; an empty one passes and is turned
  // down by FromData.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    Log::Error("cannot read the font " + path.string());
    return nullptr;
  }
  auto font = FromData(std::move(bytes), path.stem().string());
  if (!font) {
    Log::Error("the font " + path.string() + " is no TrueType font");
    return nullptr;
  }
  (*cache)[key] = font;
  return font;
}

namespace {
std::filesystem::path& DefaultFileSlot() {
  static auto* path = new std::filesystem::path(TW_BUNDLED_FONT);
  return *path;
}
}  // namespace

void Font::SetDefaultFile(const std::filesystem::path& path) {
  DefaultFileSlot() = path;
}

std::filesystem::path Font::DefaultFile() {
  return DefaultFileSlot();
}

std::shared_ptr<Font> Font::Default() {
  // The result of the first call is kept, null included, so a later SetDefaultFile changes
  // DefaultFile but not this font.
  static auto* font = new std::shared_ptr<Font>(Load(DefaultFileSlot()));
  return *font;
}

float Font::EmScale(float size) const {
  // With 1000 units to the em and size 20 the scale is 0.02, so an advance of 500 units becomes
  // 10.
  return info->unitsToEm * size;
}

bool Font::HasGlyph(char32_t cp) const {
  // Index 0 is the font's missing-glyph shape. Rasterise does not test for it, so an unknown code
  // point gets that shape.
  return stbtt_FindGlyphIndex(&info->font, static_cast<int>(cp)) != 0;
}

float Font::Advance(char32_t cp, float size) const {
  int advance = 0;
  int bearing = 0;
  stbtt_GetCodepointHMetrics(&info->font, static_cast<int>(cp), &advance, &bearing);
  return static_cast<float>(advance) * EmScale(size);
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&info->font, static_cast<int>(left),
                                                          static_cast<int>(right))) *
         EmScale(size);
}

float Font::Ascent(float size) const {
  return static_cast<float>(info->ascent) * EmScale(size);
}
float Font::Descent(float size) const {
  return static_cast<float>(-info->descent) * EmScale(size);
}
float Font::LineGap(float size) const {
  return static_cast<float>(info->lineGap) * EmScale(size);
}

int Font::BoldExtraPixels(int pixelSize) {
  // At least one pixel, so bold differs at small sizes too: 10 gives 0.45 and becomes 1, 40 gives
  // 1.8 and becomes 2.
  return std::max(1, static_cast<int>(std::lround(pixelSize * 0.045)));
}

int Font::AtlasPageCount(int pixelSize) const {
  auto it = atlases.find(std::clamp(pixelSize, 1, MAX_PIXEL_SIZE));
  return it == atlases.end() ? 0 : static_cast<int>(it->second.pages.size());
}

const Font::Glyph& Font::GetGlyph(char32_t cp, int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
  Atlas& atlas = atlases[pixelSize];
  // The low bit carries the weight: 'A' (0x41) is 0x82 plain and 0x83 bold.
  const uint64_t key = (static_cast<uint64_t>(cp) << 1) | (bold ? 1u : 0u);
  auto it = atlas.glyphs.find(key);
  if (it != atlas.glyphs.end()) return it->second;
  // Glyphs with nothing to draw are cached too. References handed out stay valid as the map grows,
  // since unordered_map does not move its elements.
  return atlas.glyphs.emplace(key, Rasterise(atlas, cp, pixelSize, bold)).first->second;
}

Font::Glyph Font::Rasterise(Atlas& atlas, char32_t cp, int pixelSize, bool bold) {
  Glyph g;
  const float scale = EmScale(static_cast<float>(pixelSize));
  const int index = stbtt_FindGlyphIndex(&info->font, static_cast<int>(cp));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info->font, index, scale, scale, &x0, &y0, &x1, &y1);
  const int extra = bold ? BoldExtraPixels(pixelSize) : 0;
  const int w = x1 - x0 + extra;
  const int h = y1 - y0;
  // The width is tested without the bold extra, otherwise a bold space would be drawn as an empty
  // strip. What passes fits on an empty page, which the packing below relies on.
  if (x1 <= x0 || h <= 0 || w + 2 * PADDING > PAGE_SIZE || h + 2 * PADDING > PAGE_SIZE) {
    return g;  // a space, or nothing to draw
  }
  // Shelf packing: fill rows left to right, open a new page when the page is full.
  if (atlas.pages.empty() || atlas.penX + w + PADDING > PAGE_SIZE) {
    atlas.penX = PADDING;
    atlas.penY += atlas.rowHeight;
    atlas.rowHeight = 0;
  }
  if (atlas.pages.empty() || atlas.penY + h + PADDING > PAGE_SIZE) {
    atlas.pages.push_back(std::make_shared<Texture>(PAGE_SIZE, PAGE_SIZE, Texture::Format::Alpha8));
    atlas.penX = PADDING;
    atlas.penY = PADDING;
    atlas.rowHeight = 0;
  }
  Texture& page = *atlas.pages.back();
  const int px = atlas.penX;
  const int py = atlas.penY;
  std::vector<uint8_t> bitmap(static_cast<size_t>(x1 - x0) * static_cast<size_t>(h));
  stbtt_MakeGlyphBitmap(&info->font, bitmap.data(), x1 - x0, h, x1 - x0, scale, scale, index);
  uint8_t* out = page.Pixels().data();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Bold: each pixel takes the strongest of the pixels up to `extra` to its left.
      uint8_t v = 0;
      // With extra 1 a row 0, 255, 0 becomes 0, 255, 255, 0: the stroke grows to the right, so the
      // glyph's offset stays the same.
      for (int k = 0; k <= extra; ++k) {
        const int sx = x - k;
        if (sx >= 0 && sx < x1 - x0) {
          v = std::max(v, bitmap[static_cast<size_t>(y) * static_cast<size_t>(x1 - x0) +
                                 static_cast<size_t>(sx)]);
        }
      }
      out[static_cast<size_t>(py + y) * PAGE_SIZE + static_cast<size_t>(px + x)] = v;
    }
  }
  page.MarkChanged();
  atlas.penX += w + PADDING;
  atlas.rowHeight = std::max(atlas.rowHeight, h + PADDING);
  g.visible = true;
  g.offset = glm::vec2(static_cast<float>(x0), static_cast<float>(y0));
  g.size = glm::vec2(static_cast<float>(w), static_cast<float>(h));
  g.uvMin = glm::vec2(static_cast<float>(px), static_cast<float>(py)) / float(PAGE_SIZE);
  g.uvMax = glm::vec2(static_cast<float>(px + w), static_cast<float>(py + h)) / float(PAGE_SIZE);
  g.page = atlas.pages.back();
  return g;
}

}  // namespace tw

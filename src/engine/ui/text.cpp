/*
 * Turns a string and its style into textured quads. Layout parses and places the text only when
 * one of its inputs has changed, and Populate turns the placed glyphs into quads at the pixel size
 * the canvas needs. The component's colour and tint are applied in Populate, so changing them
 * needs no new layout.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"

namespace tw {

std::shared_ptr<Font> Text::UsedFont() const {
  return font ? font : Font::Default();
}

// Whatever affects the layout must be compared here and stored in Layout; a field left out would
// keep showing the old layout.
bool Text::LayoutIsCurrent(const std::shared_ptr<Font>& usedFont, const UiRect& rect) const {
  const Key& k = layoutKey;
  return hasLayout && k.text == text && k.font == usedFont && k.fontSize == fontSize &&
         k.alignment == alignment && k.wrap == wrap && k.lineSpacing == lineSpacing &&
         k.richText == richText && k.rect == rect;
}

const TextLayout& Text::Layout() {
  std::shared_ptr<Font> usedFont = UsedFont();
  const UiRect rect = Rect().Rect();
  if (!LayoutIsCurrent(usedFont, rect)) {
    TextSettings s;
    s.font = usedFont;
    s.fontSize = fontSize;
    s.alignment = alignment;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.rect = rect;
    ParseRichText(text, richText, runs);
    LayoutText(runs, s, layout);
    layoutKey.text = text;  // an assignment keeps the key's buffer
    layoutKey.font = std::move(usedFont);
    layoutKey.fontSize = fontSize;
    layoutKey.alignment = alignment;
    layoutKey.wrap = wrap;
    layoutKey.lineSpacing = lineSpacing;
    layoutKey.richText = richText;
    layoutKey.rect = rect;
    hasLayout = true;
  }
  return layout;
}

glm::vec2 Text::PreferredSize() {
  TextSettings s;
  // The rect and the alignment stay at their defaults and wrapping is off, so this is the size of
  // the unwrapped text. The cached layout is untouched, and each call parses and lays out again.
  s.font = UsedFont();
  s.fontSize = fontSize;
  s.wrap = false;
  s.lineSpacing = lineSpacing;
  return LayoutText(ParseRichText(text, richText), s).size;
}

void Text::Populate(UiMesh& mesh, float pixelsPerUnit) {
  const TextLayout& l = Layout();
  std::shared_ptr<Font> f = layoutKey.font;
  if (!f) return;
  const glm::vec4 base = GetColor() * Tint();
  for (const LaidGlyph& g : l.glyphs) {
    // A size of 0 would also divide by zero in `k` below.
    if (g.codepoint == U' ' || g.codepoint == U'\n' || g.codepoint == U'\t' || g.size <= 0.0f) {
      continue;
    }
    // Size 15 at 1.25 pixels per unit is 18.75, so the glyph is drawn at 19 pixels, and dividing
    // by k = 19 / 15 brings the quad back to canvas units. Past MAX_PIXEL_SIZE the largest glyph
    // is stretched.
    const int px =
        std::clamp(static_cast<int>(std::lround(g.size * pixelsPerUnit)), 1, Font::MAX_PIXEL_SIZE);
    const Font::Glyph& glyph = f->GetGlyph(g.codepoint, px, g.bold);
    if (!glyph.visible) continue;
    const float k = static_cast<float>(px) / g.size;  // pixels per canvas unit at this size
    // Glyph offsets run downwards and the canvas upwards, hence the subtraction: pen 100, offset
    // -30, height 30 and k 1.5 give 100 to 120.
    const glm::vec2 lo(g.pen.x + glyph.offset.x / k, g.pen.y - (glyph.offset.y + glyph.size.y) / k);
    const glm::vec2 hi(lo.x + glyph.size.x / k, g.pen.y - glyph.offset.y / k);
    // A run's own colour replaces the text's but still takes the tint, and the alphas multiply, so
    // coloured words fade with the rest.
    const glm::vec4 c =
        g.hasColor ? glm::vec4(glm::vec3(g.color) * glm::vec3(Tint()), g.color.a * base.a) : base;
    UiVertex v[4];
    const glm::vec2 pos[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
    // The lower corners take uvMax.y because v grows downwards in the texture.
    const glm::vec2 uv[4] = {
        {glyph.uvMin.x, glyph.uvMax.y}, glyph.uvMin, {glyph.uvMax.x, glyph.uvMin.y}, glyph.uvMax};
    for (int i = 0; i < 4; ++i) {
      v[i].position = pos[i];
      v[i].uv = uv[i];
      v[i].color = c;
    }
    mesh.For(glyph.page).AddQuad(v[0], v[1], v[2], v[3]);
  }
}

}  // namespace tw

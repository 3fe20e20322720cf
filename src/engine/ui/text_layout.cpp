#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/ui/font.h"

namespace tw {

namespace {

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Characters that may break a line on either side of them: the scripts written without
// spaces.
bool IsWide(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) ||  // punctuation, kana
         (c >= 0x3400 && c <= 0x9FFF) ||  // kanji
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

// Never at the start of a line.
bool NoLineStart(char32_t c) {
  static constexpr std::u32string_view SET =
      U"、。，．・：；？！ー‐）」』】〕〉》］｝ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々ゝゞヽ"
      U"ヾ,.!?:;)]}%";
  return SET.find(c) != std::u32string_view::npos;
}

// Never at the end of a line.
bool NoLineEnd(char32_t c) {
  static constexpr std::u32string_view SET = U"（「『【〔〈《［｛([{";
  return SET.find(c) != std::u32string_view::npos;
}

bool CanBreakBetween(char32_t prev, char32_t cur) {
  if (IsSpace(cur)) return false;  // spaces stay at the end of the line they follow
  if (IsSpace(prev)) return true;
  if (NoLineStart(cur) || NoLineEnd(prev)) return false;
  return IsWide(prev) || IsWide(cur);
}

}  // namespace

namespace {
// Cut the items into lines: [start, end) each, end excluding a forced break.
struct Span {
  size_t start, end;
};
}  // namespace

TextLayout LayoutText(const std::vector<TextRun>& runs, const TextSettings& s) {
  TextLayout layout;
  LayoutText(runs, s, layout);
  return layout;
}

void LayoutText(const std::vector<TextRun>& runs, const TextSettings& s, TextLayout& layout) {
  layout.glyphs.clear();
  layout.lines.clear();
  layout.size = glm::vec2(0.0f);
  if (!s.font) return;
  Font& font = *s.font;
  // Scratch kept between calls: a relayout allocates nothing once the buffers have grown.
  static thread_local std::vector<LaidGlyph> items;
  static thread_local std::vector<Span> spans;
  items.clear();
  spans.clear();
  for (const TextRun& run : runs) {
    for (char32_t cp : run.text) {
      if (cp == U'\r') continue;
      LaidGlyph g;
      g.codepoint = cp;
      g.size = run.size > 0.0f ? run.size : s.fontSize;
      g.bold = run.bold;
      g.hasColor = run.hasColor;
      g.color = run.color;
      if (cp == U'\t') {
        g.advance = font.Advance(U' ', g.size) * 4.0f;
      } else if (cp != U'\n') {
        g.advance = font.Advance(cp, g.size);
        // Thickened strokes need a little room.
        if (g.bold) g.advance += g.size * 0.05f;
      }
      items.push_back(g);
    }
  }

  const float maxWidth = s.rect.size.x;
  const bool wrapping = s.wrap && maxWidth > 0.0f;
  size_t start = 0;
  size_t lastBreak = 0;
  float width = 0.0f;
  for (size_t i = 0; i < items.size(); ++i) {
    const char32_t cp = items[i].codepoint;
    if (cp == U'\n') {
      spans.push_back({start, i});
      start = i + 1;
      lastBreak = start;
      width = 0.0f;
      continue;
    }
    if (i > start && CanBreakBetween(items[i - 1].codepoint, cp)) lastBreak = i;
    if (wrapping && i > start && !IsSpace(cp) && width + items[i].advance > maxWidth + 1e-3f) {
      const size_t cut = lastBreak > start ? lastBreak : i;
      spans.push_back({start, cut});
      start = cut;
      lastBreak = start;
      width = 0.0f;
      for (size_t k = start; k < i; ++k) width += items[k].advance;
    }
    width += items[i].advance;
  }
  spans.push_back({start, items.size()});

  // Measure and place the lines.
  float total = 0.0f;
  for (const Span& sp : spans) {
    LaidLine line;
    float maxSize = 0.0f;
    float w = 0.0f;
    float trimmed = 0.0f;
    for (size_t k = sp.start; k < sp.end; ++k) {
      maxSize = std::max(maxSize, items[k].size);
      w += items[k].advance;
      if (!IsSpace(items[k].codepoint)) trimmed = w;
    }
    if (maxSize <= 0.0f) maxSize = s.fontSize;
    line.width = trimmed;
    line.height = font.LineHeight(maxSize) * s.lineSpacing;
    line.baseline = -total - font.Ascent(maxSize);  // from the block's top, fixed below
    total += line.height;
    layout.lines.push_back(line);
  }
  const int column = static_cast<int>(s.alignment) % 3;
  const int row = static_cast<int>(s.alignment) / 3;
  float top = s.rect.Max().y;
  if (row == 1) top = s.rect.Center().y + total * 0.5f;
  if (row == 2) top = s.rect.min.y + total;
  for (size_t li = 0; li < spans.size(); ++li) {
    LaidLine& line = layout.lines[li];
    line.baseline += top;
    float x = s.rect.min.x;
    if (column == 1) x = s.rect.Center().x - line.width * 0.5f;
    if (column == 2) x = s.rect.Max().x - line.width;
    line.first = static_cast<int>(layout.glyphs.size());
    for (size_t k = spans[li].start; k < spans[li].end; ++k) {
      LaidGlyph g = items[k];
      g.pen = {x, line.baseline};
      g.line = static_cast<int>(li);
      x += g.advance;
      layout.glyphs.push_back(g);
    }
    line.count = static_cast<int>(layout.glyphs.size()) - line.first;
    layout.size.x = std::max(layout.size.x, line.width);
  }
  layout.size.y = total;
}

}  // namespace tw

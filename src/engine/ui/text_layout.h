#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace tw {

class Font;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextSettings {
  std::shared_ptr<Font> font;
  float fontSize = 48.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Breaks lines to fit the rect's width: at spaces, and between Japanese characters
  // (never before closing marks such as 。、」 nor after opening ones such as 「).
  bool wrap = true;
  // Multiplies the distance between baselines.
  float lineSpacing = 1.0f;
  // The area, in the rect's own space.
  UiRect rect;
};

// One placed character: its pen position on the baseline, in the rect's own space.
struct LaidGlyph {
  char32_t codepoint = 0;
  glm::vec2 pen{0.0f};
  float size = 0.0f;
  float advance = 0.0f;
  bool bold = false;
  bool hasColor = false;
  glm::vec4 color{1.0f};
  int line = 0;
};

struct LaidLine {
  // Without trailing spaces.
  float width = 0.0f;
  float baseline = 0.0f;
  float height = 0.0f;
  int first = 0;
  int count = 0;
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;
  std::vector<LaidLine> lines;
  // The widest line and the lines' total height.
  glm::vec2 size{0.0f};
};

// Lays runs out in the settings' rect. Without a font nothing is laid out.
TextLayout LayoutText(const std::vector<TextRun>& runs, const TextSettings& settings);
// The same into `layout`, replacing what it held (its buffers are reused).
void LayoutText(const std::vector<TextRun>& runs, const TextSettings& settings, TextLayout& layout);

}  // namespace tw

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace tw {

class Font;

// UTF-8 text in its rect, Japanese and English alike, with a little markup (see
// ParseRichText). The layout is kept until the text, a setting or the rect's size changes.
class Text : public Graphic {
 public:
  // Null: the default font.
  std::shared_ptr<Font> font;
  // The em size, in canvas units.
  float fontSize = 48.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;
  bool richText = true;

  Text() = default;
  explicit Text(std::string value) : text(std::move(value)) {}

  const std::string& GetText() const { return text; }
  void SetText(const std::string& value) { text = value; }

  const TextLayout& Layout();
  // The size the text takes without wrapping.
  glm::vec2 PreferredSize();

  void Populate(UiMesh& mesh, float pixelsPerUnit) override;

 private:
  struct Key {
    std::string text;
    std::shared_ptr<Font> font;
    float fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false;
    float lineSpacing = 0;
    bool richText = false;
    UiRect rect;
  };
  // Whether the layout was made from the text and settings now (compared in place: the
  // check runs every frame and copies nothing).
  bool LayoutIsCurrent(const std::shared_ptr<Font>& usedFont, const UiRect& rect) const;
  std::shared_ptr<Font> UsedFont() const;

  std::string text;
  bool hasLayout = false;
  Key layoutKey;
  TextLayout layout;
  std::vector<TextRun> runs;  // kept so a relayout reuses its buffers
};

}  // namespace tw

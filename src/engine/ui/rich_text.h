#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace tw {

// A stretch of text in one style.
struct TextRun {
  std::u32string text;
  bool bold = false;
  // Canvas units; 0: the text's own size.
  float size = 0.0f;
  bool hasColor = false;
  glm::vec4 color{1.0f};

  bool operator==(const TextRun&) const = default;
};

// UTF-8 to code points; a broken byte sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// The same into `out`, replacing what it held (its buffer is reused).
void DecodeUtf8(std::string_view text, std::u32string& out);
std::string EncodeUtf8(std::u32string_view text);

// Splits marked-up text into runs. Tags: <b>…</b>, <size=N>…</size> (N in canvas units),
// <color=#RRGGBB>…</color> or #RRGGBBAA. Tags nest; an unclosed tag lasts to the end; a
// closing tag without its opening one, and anything else in angle brackets, is plain text.
// Without `rich`, the whole text is one plain run.
std::vector<TextRun> ParseRichText(std::string_view text, bool rich = true);
// The same into `runs`, replacing what it held: a text that changes every turn reuses the
// runs' buffers.
void ParseRichText(std::string_view text, bool rich, std::vector<TextRun>& runs);

}  // namespace tw

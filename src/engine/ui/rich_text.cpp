/*
 * Converts between UTF-8 and code points and splits marked-up text into runs of one style.
 * ParseRichText decodes the input, then scans it once, collecting characters in a current run that
 * is emitted whenever a recognised tag changes the style. Bold is a depth count while sizes and
 * colours are stacks, so the innermost open tag decides and a tag left open lasts to the end.
 * Malformed input is not an error: bad bytes become U+FFFD and unrecognised tags stay as text.
 */
#include "engine/ui/rich_text.h"

#include <charconv>
#include <cstdlib>

namespace tw {

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  DecodeUtf8(s, out);
  return out;
}

void DecodeUtf8(std::string_view s, std::u32string& out) {
  out.clear();
  // Each code point uses up at least one byte, so this is enough for the whole result.
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // A sequence cut off by the end of the input fails here. E3 81 alone gives two U+FFFD, one for
    // each byte.
    bool ok = i + static_cast<size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((n & 0xC0) != 0x80) {
        ok = false;
      } else {
        // Each continuation byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
        cp = (cp << 6) | (n & 0x3F);
      }
    }
    // Overlong forms and surrogates are as broken as a bad byte.
    static constexpr char32_t MIN_FOR[4] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < MIN_FOR[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(U'\uFFFD');
      // Skips just the lead byte, so a valid character right after a broken sequence is still
      // read.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t cp : text) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      // U+00E9 becomes C3 A9: the top bits 3 go into the lead byte, the low six bits 0x29 into the
      // next.
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

namespace {

bool ParseNumber(std::u32string_view v, float& out) {
  std::string s = EncodeUtf8(v);
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  // The whole text must be a number, so "12px" fails. Zero is refused as well, since a run's size
  // of 0 stands for no size tag; NaN fails both comparisons.
  return end == s.c_str() + s.size() && out > 0.0f && out < 10000.0f;
}

bool ParseColor(std::u32string_view v, glm::vec4& out) {
  if (v.size() != 7 && v.size() != 9) return false;
  if (v[0] != U'#') return false;
  glm::vec4 c{1.0f};
  // Each pass reads the two digits after index i. "#FF8000" gives 1, 128/255 and 0, and alpha
  // keeps its 1 because only the nine-character form has a fourth pair.
  for (size_t i = 0; i + 1 < v.size(); i += 2) {
    int value = 0;
    for (size_t k = 1; k <= 2; ++k) {
      const char32_t ch = v[i + k];
      int digit;
      if (ch >= U'0' && ch <= U'9') {
        digit = static_cast<int>(ch - U'0');
      } else if (ch >= U'a' && ch <= U'f') {
        digit = static_cast<int>(ch - U'a') + 10;
      } else if (ch >= U'A' && ch <= U'F') {
        digit = static_cast<int>(ch - U'A') + 10;
      } else {
        return false;
      }
      value = value * 16 + digit;
    }
    c[static_cast<int>(i / 2)] = static_cast<float>(value) / 255.0f;
  }
  out = c;
  return true;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view utf8, bool rich) {
  std::vector<TextRun> runs;
  ParseRichText(utf8, rich, runs);
  return runs;
}

void ParseRichText(std::string_view utf8, bool rich, std::vector<TextRun>& runs) {
  // Scratch kept between calls, so parsing allocates nothing once the buffers have grown.
  static thread_local std::u32string text;
  static thread_local std::vector<float> sizes;
  static thread_local std::vector<glm::vec4> colors;
  static thread_local TextRun current;
  DecodeUtf8(utf8, text);
  size_t used = 0;
  // Copies into the runs already there, keeping their buffers.
  auto emit = [&](const TextRun& run) {
    if (used == runs.size()) {
      runs.push_back(run);
    } else {
      TextRun& to = runs[used];
      to.text.assign(run.text);
      to.bold = run.bold;
      to.size = run.size;
      to.hasColor = run.hasColor;
      to.color = run.color;
    }
    ++used;
  };
  if (!rich) {
    if (!text.empty()) {
      current.text.assign(text);
      current.bold = false;
      current.size = 0.0f;
      current.hasColor = false;
      current.color = glm::vec4(1.0f);
      emit(current);
    }
    // Drops runs left over from an earlier, longer text in the caller's vector.
    runs.resize(used);
    return;
  }
  int boldDepth = 0;
  sizes.clear();
  colors.clear();
  auto restyle = [&] {
    current.text.clear();
    current.bold = boldDepth > 0;
    current.size = sizes.empty() ? 0.0f : sizes.back();
    current.hasColor = !colors.empty();
    current.color = colors.empty() ? glm::vec4(1.0f) : colors.back();
  };
  auto flush = [&] {
    // Adjacent tags leave no text between them and so make no empty run.
    if (!current.text.empty()) emit(current);
    restyle();
  };
  restyle();
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == U'<') {
      const size_t close = text.find(U'>', i + 1);
      if (close != std::u32string::npos) {
        const std::u32string_view tag(text.data() + i + 1, close - i - 1);
        bool known = true;
        float size = 0;
        glm::vec4 color;
        if (tag == U"b") {
          // Each branch flushes before it touches the style, so the text before the tag keeps the
          // old one. "a<b>c" gives a plain "a" and a bold "c".
          flush();
          ++boldDepth;
        } else if (tag == U"/b" && boldDepth > 0) {
          flush();
          --boldDepth;
        } else if (tag.starts_with(U"size=") && ParseNumber(tag.substr(5), size)) {
          flush();
          sizes.push_back(size);
        } else if (tag == U"/size" && !sizes.empty()) {
          flush();
          sizes.pop_back();
        } else if (tag.starts_with(U"color=") && ParseColor(tag.substr(6), color)) {
          flush();
          colors.push_back(color);
        } else if (tag == U"/color" && !colors.empty()) {
          flush();
          colors.pop_back();
        } else {
          known = false;
        }
        if (known) {
          // The restyle inside flush ran before the count or stack changed; this one picks up the
          // new style.
          restyle();
          i = close + 1;
          continue;
        }
      }
    }
    // After an unrecognised tag only its "<" is taken as text and the scan goes on behind it, so
    // in "<<b>" the second "<" still opens a bold tag.
    current.text.push_back(text[i]);
    ++i;
  }
  if (!current.text.empty()) emit(current);
  runs.resize(used);
}

}  // namespace tw

/*
 * Copies text piece by piece, where a piece is one valid UTF-8 character or one byte written as an
 * escape. Pieces are added whole, so the size limit splits neither.
 */
#include "engine/core/message_text.h"

#include <fmt/format.h>

namespace tw {

namespace {

// Length of the valid UTF-8 sequence at the start of `text`, or 0.
size_t Utf8SequenceLength(std::string_view text) {
  // Needs non-empty text, which the loop in Printable ensures.
  const auto b0 = static_cast<unsigned char>(text[0]);
  size_t length = 0;
  // Smallest code point that needs this length: the bytes C0 80 decode to 0, below 0x80, so they
  // are refused.
  uint32_t min = 0;
  uint32_t cp = 0;
  if (b0 < 0x80) return 1;
  if ((b0 & 0xe0) == 0xc0) {
    length = 2, min = 0x80, cp = b0 & 0x1f;
  } else if ((b0 & 0xf0) == 0xe0) {
    length = 3, min = 0x800, cp = b0 & 0x0f;
  } else if ((b0 & 0xf8) == 0xf0) {
    length = 4, min = 0x10000, cp = b0 & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3f);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
  return length;
}

}  // namespace

std::string Printable(std::string_view text, size_t maxBytes) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t length = Utf8SequenceLength(text.substr(i));
    const auto u = static_cast<unsigned char>(text[i]);
    std::string piece = length == 0 || u < 0x20 || u == 0x7f ? fmt::format("\\x{:02x}", u)
                                                             : std::string(text.substr(i, length));
    // The limit counts output bytes, so an escape costs 4, and the dots come on top of it.
    if (out.size() + piece.size() > maxBytes) return out + "...";
    out += piece;
    // A bad byte is passed over alone, so decoding can resume at the very next one.
    i += length == 0 ? 1 : length;
  }
  return out;
}

}  // namespace tw

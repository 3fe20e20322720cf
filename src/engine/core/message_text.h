#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tw {

// Text from outside (a file, the command line) made fit for a one-line message: control
// characters and bytes that are not UTF-8 are written as \xNN, and at most `maxBytes` of
// the text are shown, cut at a character, then "...".
std::string Printable(std::string_view text, size_t maxBytes = 200);

}  // namespace tw

/*
 * Formats whole numbers into translated templates with fmt at run time. The public functions all
 * go through FormatInto, which tries the template, then the fallback, and as a last resort uses
 * the fallback's raw text, so a format error does not reach the caller. The vector overload that
 * returns its result is a wrapper around the one that fills an existing vector.
 */
#include "common/services/localization/localized_format.h"

#include <iterator>

#include <fmt/args.h>
#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/message_text.h"

namespace tw {

namespace {

// Appends the formatted text to `out`. Up to three values go without a dynamic argument
// store, which would allocate.
void FormatTo(std::string& out, std::string_view textTemplate, std::initializer_list<int> values) {
  const int* v = values.begin();
  auto to = std::back_inserter(out);
  // The count must be known at compile time for make_format_args, hence one case per size. With
  // "{0}/{1}" and the values 3 and 5, case 2 appends "3/5".
  switch (values.size()) {
    case 0:
      fmt::vformat_to(to, textTemplate, fmt::make_format_args());
      return;
    case 1:
      fmt::vformat_to(to, textTemplate, fmt::make_format_args(v[0]));
      return;
    case 2:
      fmt::vformat_to(to, textTemplate, fmt::make_format_args(v[0], v[1]));
      return;
    case 3:
      fmt::vformat_to(to, textTemplate, fmt::make_format_args(v[0], v[1], v[2]));
      return;
    default: {
      fmt::dynamic_format_arg_store<fmt::format_context> args;
      for (int value : values) args.push_back(value);
      fmt::vformat_to(to, textTemplate, args);
    }
  }
}

// Replaces `out` with the formatted template, or the formatted fallback.
void FormatInto(std::string& out, std::string_view textTemplate, std::string_view fallback,
                std::initializer_list<int> values) {
  try {
    // FormatTo appends, so the old text has to go first.
    out.clear();
    FormatTo(out, textTemplate, values);
    return;
  } catch (const fmt::format_error&) {
    // A template asking for a missing value, such as "{2}" with two values, lands here as well as
    // one with broken braces.
    Log::Error("テキストのテンプレートが不正です: " + Printable(textTemplate));
  }
  try {
    // The failed attempt may have left part of its output behind.
    out.clear();
    FormatTo(out, fallback, values);
  } catch (const fmt::format_error&) {
    // Shown unformatted, with its placeholders still in it.
    out.assign(fallback);
  }
}

}  // namespace

std::string FormatLocalizedText(std::string_view textTemplate, std::string_view fallback,
                                std::initializer_list<int> values) {
  std::string out;
  FormatInto(out, textTemplate, fallback, values);
  return out;
}

std::vector<LocalizedTextData> FormatLocalizedTexts(const std::vector<LocalizedTextData>& templates,
                                                    std::string_view fallback,
                                                    std::initializer_list<int> values) {
  std::vector<LocalizedTextData> texts;
  FormatLocalizedTexts(templates, fallback, values, texts);
  return texts;
}

void FormatLocalizedTexts(const std::vector<LocalizedTextData>& templates,
                          std::string_view fallback, std::initializer_list<int> values,
                          std::vector<LocalizedTextData>& texts) {
  // Entries that stay keep their strings, whose buffers FormatInto refills; surplus ones are
  // dropped.
  texts.resize(templates.size());
  for (size_t i = 0; i < templates.size(); ++i) {
    texts[i].language = templates[i].language;
    FormatInto(texts[i].text, templates[i].text, fallback, values);
  }
}

}  // namespace tw

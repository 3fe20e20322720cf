#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/services/localization/text_localizer.h"

namespace tw {

// `textTemplate` with `values` put in for {0}, {1}...; a template that does not format (a
// broken texts file) is logged and `fallback` is used in its place.
std::string FormatLocalizedText(std::string_view textTemplate, std::string_view fallback,
                                std::initializer_list<int> values);
// The same for every language's entry.
std::vector<LocalizedTextData> FormatLocalizedTexts(const std::vector<LocalizedTextData>& templates,
                                                    std::string_view fallback,
                                                    std::initializer_list<int> values);
// The same into `texts`, reusing its entries' buffers: a text reformatted every turn
// allocates nothing once they have grown.
void FormatLocalizedTexts(const std::vector<LocalizedTextData>& templates,
                          std::string_view fallback, std::initializer_list<int> values,
                          std::vector<LocalizedTextData>& texts);

}  // namespace tw

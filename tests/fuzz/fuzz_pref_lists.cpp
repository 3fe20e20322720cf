// The list texts of the preference lists: every parser takes any text, and a list written
// as text reads back as itself.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/services/prefs_list_manager.h"

namespace {

template <class T>
bool SameValues(const std::vector<T>& a, const std::vector<T>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if constexpr (std::is_floating_point_v<T>) {
      if (std::isnan(a[i]) && std::isnan(b[i])) continue;
    }
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tw::PrefsListManager;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto ints = PrefsListManager::ConvertToIntList(text);
  if (!SameValues(PrefsListManager::ConvertToIntList(PrefsListManager::ConvertToString(ints)),
                  ints))
    std::abort();
  const auto floats = PrefsListManager::ConvertToFloatList(text);
  if (!SameValues(PrefsListManager::ConvertToFloatList(PrefsListManager::ConvertToString(floats)),
                  floats))
    std::abort();
  const auto doubles = PrefsListManager::ConvertToDoubleList(text);
  if (!SameValues(PrefsListManager::ConvertToDoubleList(PrefsListManager::ConvertToString(doubles)),
                  doubles))
    std::abort();
  const auto bools = PrefsListManager::ConvertToBoolList(text);
  if (PrefsListManager::ConvertToBoolList(PrefsListManager::ConvertToString(bools)) != bools)
    std::abort();
  // A text list is the text cut at its separators: joined again it is the same text.
  const auto texts = PrefsListManager::ConvertToStringList(text);
  if (PrefsListManager::ConvertToString(texts) != text) std::abort();
  return 0;
}

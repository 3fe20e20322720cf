// Stage identifiers as text and as packed integers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "game/stage_data/id_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto id = tw::IdSet::ToIdSet(text)) {
    (void)id->ToString();
    // Text can name numbers outside these ranges, so the trip through the packed integer is
    // demanded only inside them.
    if (id->stageId >= 0 && id->stageId <= 99 && id->subStageId >= 0 && id->subStageId <= 9 &&
        id->groupId >= 0 && id->groupId <= 2'000'000) {
      if (!(tw::IdSet::ToIdSet(id->ToInt()) == *id)) std::abort();
    }
  }
  if (size >= sizeof(int)) {
    int packed = 0;
    // Copying the bytes avoids reading an int through a pointer that may not be aligned for it.
    std::memcpy(&packed, data, sizeof packed);
    const tw::IdSet id = tw::IdSet::ToIdSet(packed);
    (void)id.ToString();
    // Negative integers are converted and printed, but need not pack back to themselves.
    if (packed >= 0 && id.ToInt() != packed) std::abort();
  }
  return 0;
}

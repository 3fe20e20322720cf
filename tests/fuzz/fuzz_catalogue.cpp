// The stage catalogue file: any bytes are refused with one bounded message or read into
// stages that expand into their grid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/stage_data/stage_catalogue_file.h"
#include "game/stage_data/stage_playability.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto catalogue = tw::ParseStageCatalogue(text, "fuzz.json", error);
  if (!catalogue) {
    if (error.empty() || error.size() > 1000) std::abort();
    return 0;
  }
  for (const tw::StageDataGroup& group : catalogue->stageDataGroups) {
    for (const tw::StageData& stage : group.stageDataList) {
      (void)tw::UnplayableReasons(stage);
      tw::StageData copy = stage;
      copy.Initialize();
      const tw::GridPos size = copy.GridSize();
      if (int64_t{size.x} * size.y * size.z <= 0) std::abort();
    }
  }
  return 0;
}

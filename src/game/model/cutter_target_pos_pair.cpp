/*
 * Derives the two cells a cutter watches from its grid cell and its marker's world offset.
 */
#include "game/model/cutter_target_pos_pair.h"

#include "common/kit/vector_extensions.h"
#include "engine/scene/transform.h"

namespace tw {

CutterTargetPosPair ComputeCutterTargetPosPair(GridPos pos, const Transform& block,
                                               const Transform& cutterMarker) {
  const GridPos above = pos + GridPos(0, 1, 0);
  // An offset of (0.5, 0, 0) gives side (1, 0, 0).
  const GridPos side =
      VectorExtensions::RoundToInt((cutterMarker.Position() - block.Position()) * 2.0f);
  return {above, above + side};
}

}  // namespace tw

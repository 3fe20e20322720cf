#pragma once

#include <vector>

#include "common/services/localization/text_localizer.h"
#include "engine/scene/component.h"

namespace tw {

class Text;

// The HUD's move count of the current attempt beside the stage's par (the length of its
// stored shortest solution), in the current language. It follows the undo history, so a
// refused move leaves it, an undo lowers it and a retry or a restored stage sets it.
class MoveCountView : public Component {
 public:
  // "{0}" is the move count, "{1}" the par.
  static constexpr const char* MOVE_COUNT_TEXT_TEMPLATE = "Moves {0}\nPar {1}";
  // For a stage without a stored solution.
  static constexpr const char* MOVE_COUNT_NO_PAR_TEXT_TEMPLATE = "Moves {0}";

  // The labels' templates per language; none: the defaults above.
  MoveCountView(std::vector<LocalizedTextData> templates = {},
                std::vector<LocalizedTextData> noParTemplates = {});

  int ShownMoves() const { return shownMoves; }
  int Par() const { return par; }

 protected:
  void Awake() override;

 private:
  void Refresh();

  std::vector<LocalizedTextData> templates;
  std::vector<LocalizedTextData> noParTemplates;
  TextLocalizer* localizer = nullptr;
  int par = 0;
  int shownMoves = -1;
  int shownPar = -1;
};

}  // namespace tw

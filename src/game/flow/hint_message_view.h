#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/services/localization/text_localizer.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace tw {

class CanvasGroup;
class Text;

// The line that tells the player there is no way to the goal from here and how many undos
// lead back to one. Shown until the next move, or, after a move into such a position,
// quietly for a few seconds. It goes through a TextLocalizer on its object, so it follows
// the language; "{0}" in a template is the number of undos.
class HintMessageView : public Component {
 public:
  static constexpr double FADE_DURATION = 0.3;
  // How long the quiet note after a move stays.
  static constexpr double BRIEF_DURATION = 3.0;

  struct Templates {
    std::vector<LocalizedTextData> one;    // one undo
    std::vector<LocalizedTextData> many;   // "{0}" undos
    std::vector<LocalizedTextData> retry;  // no position of the attempt can win
  };

  explicit HintMessageView(Templates templates = {});

  // The words for `undos` in every language; a template that does not format gives the
  // template itself.
  static std::string Format(std::string_view textTemplate, int undos);

  void Show(int undos, bool briefly);
  void Hide();
  bool IsShown() const { return shown; }
  // The text now shown (or last shown).
  std::string CurrentText() const;

 protected:
  void Awake() override;

 private:
  void FadeTo(float alpha, double duration);

  Templates templates;
  CanvasGroup* group = nullptr;
  TextLocalizer* localizer = nullptr;
  Text* label = nullptr;
  TweenHandle tweener;
  bool shown = false;
};

}  // namespace tw

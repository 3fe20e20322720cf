#pragma once

#include "engine/reactive/subject.h"

namespace tw {

// What a game controller asks of the screens besides moving and undoing: each screen
// subscribes to the actions it offers (a dialog to Confirm, a menu to Back, the game to
// OpenSettings). PadActionListener publishes them; shoulders page through
// PageScrollHandler directly.
class PadActions {
 public:
  PadActions() = delete;

  // A.
  static Observable<Unit> ConfirmObservable();
  // B, outside a stage in play (there B undoes).
  static Observable<Unit> BackObservable();
  // Start: the settings panel.
  static Observable<Unit> OpenSettingsObservable();

  static void Confirm();
  static void Back();
  static void OpenSettings();
};

}  // namespace tw

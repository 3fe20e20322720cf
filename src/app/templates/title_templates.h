#pragma once

#include "title/title_link_settings.h"

namespace tw {

class TitleMenuCanvasController;
class Transform;

// The title menu in the game's look: the main view's buttons, the credits in a scroll view
// and the link confirmation, over a dimmed title. Buttons whose address is empty are left
// out of the column.
namespace TitleTemplates {

TitleMenuCanvasController& Menu(Transform& parent, const TitleLinkSettings& links);

}  // namespace TitleTemplates
}  // namespace tw

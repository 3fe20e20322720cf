#pragma once

#include "app/ui_art.h"
#include "engine/render/image.h"

// The game's interface pictures, painted from signed-distance shapes on the CPU. The art
// tool bakes them into the files UiArt reads.
namespace tw::art {

Image DrawButton(UiArt::Face face, bool pressed);
// The round base under the four move buttons.
Image DrawPanel();
Image DrawIcon(UiArt::Icon icon);
Image DrawLogo();
Image DrawFlag(bool japanese);

}  // namespace tw::art

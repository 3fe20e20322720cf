// The floor the game's first frame is measured against: a program that opens the window and
// GL context the game opens (the same platform code and options), clears one frame,
// presents it and exits. Nothing else: no content, no shaders, no audio.

#include <epoxy/gl.h>

#include "engine/platform/first_frame_signal.h"
#include "engine/platform/platform.h"
#include "platform/sdl/sdl_platform.h"

int main() {
  tw::SdlPlatform platform;
  if (!platform.OpenWindow(tw::WindowOptions{})) return 1;
  glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  platform.SwapBuffers();
  tw::SignalFramePresented();
  platform.CloseWindow();
  return 0;
}

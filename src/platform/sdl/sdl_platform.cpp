#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace tw {

namespace {

// The mouse is pointer 0; touch fingers start at 1.
constexpr int MOUSE_POINTER_ID = 0;
// Enough of a window's top edge to grab it by.
constexpr int TITLE_BAR_HEIGHT = 32;

std::optional<Key> KeyFromSdl(SDL_Keycode code, SDL_Scancode scan) {
  switch (code) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_z:
      return Key::Z;
    case SDLK_r:
      return Key::R;
    case SDLK_a:
      return Key::A;
    case SDLK_w:
      return Key::W;
    case SDLK_s:
      return Key::S;
    case SDLK_d:
      return Key::D;
    case SDLK_LEFTBRACKET:
      return Key::LeftBracket;
    case SDLK_RIGHTBRACKET:
      return Key::RightBracket;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // Android's back button
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_m:
      return Key::M;
    case SDLK_h:
      return Key::H;
    default:
      break;
  }
  // Layouts whose bracket keys produce other characters still have the keys where a US
  // keyboard has them.
  switch (scan) {
    case SDL_SCANCODE_LEFTBRACKET:
      return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
      return Key::RightBracket;
    default:
      return std::nullopt;
  }
}

// Fits the requested window into the display, keeping its shape (a 960-pixel-high window
// does not fit on many laptop screens).
void FitToDisplay(int& width, int& height) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  const double limitW = usable.w * 0.95;
  const double limitH = usable.h * 0.9;
  const double scale = std::min({1.0, limitW / width, limitH / height});
  if (scale < 1.0) {
    width = std::max(1, static_cast<int>(std::lround(width * scale)));
    height = std::max(1, static_cast<int>(std::lround(height * scale)));
  }
}

// A remembered position is used only while the window's top edge lands on a display (the
// display it was on may be gone).
bool OnSomeDisplay(glm::ivec2 position, int width) {
  const SDL_Rect top{position.x, position.y, std::max(1, width), TITLE_BAR_HEIGHT};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    SDL_Rect overlap;
    if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    if (SDL_IntersectRect(&top, &bounds, &overlap) && overlap.w >= TITLE_BAR_HEIGHT) return true;
  }
  return false;
}

std::optional<PadButton> PadButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DPadRight;
    default:
      return std::nullopt;
  }
}

bool IsAltEnter(const SDL_Keysym& key) {
  return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0;
}

}  // namespace

SdlPlatform::SdlPlatform() {
  counterStart = SDL_GetPerformanceCounter();
  counterPeriod = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

SdlPlatform::~SdlPlatform() {
  ClosePads();
  CloseWindow();
  if (videoReady) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlPlatform::CreateContext(bool es) {
  context = SDL_GL_CreateContext(window);
  if (!context) return false;
  if (SDL_GL_MakeCurrent(window, context) != 0) {
    SDL_GL_DeleteContext(context);
    context = nullptr;
    return false;
  }
  gles = es;
  return true;
}

bool SdlPlatform::OpenWindow(const WindowOptions& options) {
  if (window) return true;
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  // Sharp on high-DPI screens: the drawable takes the display's pixels (Wayland, macOS and
  // Windows scale a window otherwise).
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  if (!videoReady) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log::Error(std::string("cannot start the video system: ") + SDL_GetError());
      return false;
    }
    videoReady = true;
  }
  if (!padsReady) {
    // Without controller support the game still plays with keys and pointers.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
      padsReady = true;
    } else {
      Log::Warning(std::string("no game controller support: ") + SDL_GetError());
    }
  }
  int width = std::max(1, options.width);
  int height = std::max(1, options.height);
  const char* driverName = SDL_GetCurrentVideoDriver();
  const std::string driver = driverName ? driverName : "";
  // Drivers without a screen keep the size asked for (screenshots compare at it).
  const bool screenless = driver == "offscreen" || driver == "dummy";
  if (!screenless) FitToDisplay(width, height);
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  if (options.position && OnSomeDisplay(*options.position, width)) {
    x = options.position->x;
    y = options.position->y;
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The context attributes must be set before the window exists; try the nicest first.
  struct Attempt {
    bool es;
    int samples;
  };
  for (Attempt a : {Attempt{false, 4}, Attempt{false, 0}, Attempt{true, 4}, Attempt{true, 0}}) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        a.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples);
    window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
    if (!window) continue;
    if (CreateContext(a.es)) break;
    SDL_DestroyWindow(window);
    window = nullptr;
  }
  if (!window) {
    Log::Error(std::string("cannot open a window with OpenGL 3.3 or OpenGL ES 3.0: ") +
               SDL_GetError());
    return false;
  }
  // Leaving fullscreen goes back to the size asked for.
  placement.size = {width, height};
  placement.position = x == SDL_WINDOWPOS_CENTERED ? std::nullopt : options.position;
  placement.fullscreen = options.fullscreen;
  RememberWindowedPlacement();

  // SDL starts with text input on; keys of the game must not feed an input method (a
  // Japanese one would swallow them) until a text field asks for typing.
  SDL_StopTextInput();
  vsync = false;
  if (options.vsync) {
    // Adaptive sync first; plain sync when the driver lacks it.
    vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    // Without a screen there is nothing to wait for, whatever the driver answers.
    if (screenless) vsync = false;
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  return true;
}

void SdlPlatform::CloseWindow() {
  if (context) {
    SDL_GL_DeleteContext(context);
    context = nullptr;
  }
  if (window) {
    SDL_DestroyWindow(window);
    window = nullptr;
  }
}

glm::ivec2 SdlPlatform::WindowSize() const {
  glm::ivec2 size{0};
  if (window) SDL_GetWindowSize(window, &size.x, &size.y);
  return size;
}

glm::ivec2 SdlPlatform::DrawableSize() const {
  glm::ivec2 size{0};
  if (window) SDL_GL_GetDrawableSize(window, &size.x, &size.y);
  return size;
}

void SdlPlatform::SwapBuffers() {
  if (window) SDL_GL_SwapWindow(window);
}

void SdlPlatform::SetFullscreen(bool fullscreen) {
  if (!window) return;
  const WindowPlacement windowed = placement;
  if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Error(std::string("cannot change to or from fullscreen: ") + SDL_GetError());
  }
  // Back in the window: where it was before (not every driver restores it by itself, and a
  // window opened fullscreen has only the remembered size to go back to).
  if (!fullscreen && !IsFullscreen() && windowed.size.x > 0 && windowed.size.y > 0) {
    SDL_SetWindowSize(window, windowed.size.x, windowed.size.y);
    if (windowed.position)
      SDL_SetWindowPosition(window, windowed.position->x, windowed.position->y);
  }
  RememberWindowedPlacement();
}

bool SdlPlatform::IsFullscreen() const {
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlPlatform::RememberWindowedPlacement() {
  if (!window) return;
  const Uint32 flags = SDL_GetWindowFlags(window);
  placement.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  SDL_GetWindowSize(window, &placement.size.x, &placement.size.y);
  glm::ivec2 position;
  SDL_GetWindowPosition(window, &position.x, &position.y);
  placement.position = position;
}

bool SdlPlatform::HandleFullscreenKey(const SDL_Event& e) {
  const SDL_Keysym& key = e.key.keysym;
  if (key.sym != SDLK_F11 && !IsAltEnter(key)) return false;
  if (e.type == SDL_KEYDOWN && !e.key.repeat) SetFullscreen(!IsFullscreen());
  return true;
}

void SdlPlatform::ClosePads() {
  for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
  pads.clear();
  if (padsReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  padsReady = false;
}

void SdlPlatform::OnPadEvent(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // `which` is a device index here, an instance id in every other controller event.
      SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
      if (!pad) {
        Log::Warning(std::string("cannot open a game controller: ") + SDL_GetError());
        break;
      }
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (pads.count(id)) {
        SDL_GameControllerClose(pad);  // already open: SDL counts the second open
        break;
      }
      pads[id] = pad;
      const char* name = SDL_GameControllerName(pad);
      Log::Info(std::string("game controller connected: ") + (name ? name : "unnamed"));
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads.find(e.cdevice.which);
      if (it == pads.end()) break;
      SDL_GameControllerClose(it->second);
      pads.erase(it);
      Log::Info("game controller disconnected");
      if (pads.empty()) {
        input.ReleasePads();
        stick = glm::vec2(0.0f);
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const std::optional<PadButton> button = PadButtonFromSdl(e.cbutton.button);
      if (!button) break;
      if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        input.PressPad(*button);
      } else {
        input.ReleasePad(*button);
      }
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // SDL's axes point down for positive y; the game's stick points up.
      const float value = static_cast<float>(e.caxis.value) / 32767.0f;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        stick.x = value;
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        stick.y = -value;
      } else {
        break;
      }
      input.SetPadStick(stick);
      break;
    }
    default:
      break;
  }
}

void SdlPlatform::OnWindowEvent(const SDL_Event& e, Input& input) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused = false;
      input.ReleaseAll();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimized = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      minimized = false;
      RememberWindowedPlacement();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MOVED:
      RememberWindowedPlacement();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      quit = true;
      break;
    default:
      break;
  }
}

int SdlPlatform::PointerIdOf(int64_t finger) {
  auto it = fingers.find(finger);
  if (it != fingers.end()) return it->second;
  int id = MOUSE_POINTER_ID + 1;
  for (;; ++id) {
    bool used = false;
    for (auto& [f, i] : fingers) used = used || i == id;
    if (!used) break;
  }
  fingers.emplace(finger, id);
  return id;
}

void SdlPlatform::HandleEvent(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quit = true;
      break;
    case SDL_WINDOWEVENT:
      OnWindowEvent(e, input);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      OnPadEvent(e, input);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (HandleFullscreenKey(e)) break;
      auto key = KeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
      if (!key) break;
      // Held keys repeat in the game's own timing; text editing reads the system's repeats.
      if (e.key.repeat) {
        if (e.type == SDL_KEYDOWN) input.RepeatKey(*key);
        break;
      }
      if (e.type == SDL_KEYDOWN) {
        input.PressKey(*key);
      } else {
        input.ReleaseKey(*key);
      }
      break;
    }
    case SDL_TEXTINPUT:
      input.AddText(e.text.text);
      // Committing ends the composition, also when the system says nothing more.
      input.SetComposition({});
      break;
    case SDL_TEXTEDITING: {
      // `start` is the input method's cursor, in code points.
      input.SetComposition({e.edit.text, std::max(0, static_cast<int>(e.edit.start))});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        input.PointerDown(MOUSE_POINTER_ID,
                          {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      } else {
        input.PointerUp(MOUSE_POINTER_ID,
                        {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input.PointerMove(MOUSE_POINTER_ID,
                        {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // Precise values keep a touchpad's fractions of a notch; some systems flip the wheel.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input.TurnWheel({e.wheel.preciseX * flip, e.wheel.preciseY * flip},
                      {static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      // Finger positions are fractions of the window.
      const glm::ivec2 size = WindowSize();
      const glm::vec2 pos{e.tfinger.x * static_cast<float>(size.x),
                          e.tfinger.y * static_cast<float>(size.y)};
      const int id = PointerIdOf(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        input.PointerDown(id, pos);
      } else if (e.type == SDL_FINGERMOTION) {
        input.PointerMove(id, pos);
      } else {
        input.PointerUp(id, pos);
        fingers.erase(e.tfinger.fingerId);
      }
      break;
    }
    default:
      break;
  }
}

void SdlPlatform::PollEvents(Input& input) {
  if (!videoReady) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, input);
}

double SdlPlatform::Now() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - counterStart) * counterPeriod;
}

void SdlPlatform::Sleep(double seconds) {
  if (seconds <= 0) return;
  SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

std::optional<Key> SdlPlatform::KeyFromName(std::string_view name) const {
  // SDL reads key names in any case ("return", "Left").
  const SDL_Keycode code = SDL_GetKeyFromName(std::string(name).c_str());
  if (code == SDLK_UNKNOWN) return std::nullopt;
  return KeyFromSdl(code, SDL_GetScancodeFromKey(code));
}

void SdlPlatform::StartTextInput(glm::ivec4 caret) {
  if (!videoReady) return;
  SDL_Rect rect{caret.x, caret.y, caret.z, caret.w};
  SDL_SetTextInputRect(&rect);
  if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

void SdlPlatform::StopTextInput() {
  if (videoReady && SDL_IsTextInputActive()) SDL_StopTextInput();
}

bool SdlPlatform::IsTextInputActive() const {
  return videoReady && SDL_IsTextInputActive();
}

bool SdlPlatform::OpenUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Error("cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace tw

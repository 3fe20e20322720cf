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

}  // namespace

SdlPlatform::SdlPlatform() {
  counterStart = SDL_GetPerformanceCounter();
  counterPeriod = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

SdlPlatform::~SdlPlatform() {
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
  if (!videoReady) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log::Error(std::string("cannot start the video system: ") + SDL_GetError());
      return false;
    }
    videoReady = true;
  }
  int width = std::max(1, options.width);
  int height = std::max(1, options.height);
  const char* driverName = SDL_GetCurrentVideoDriver();
  const std::string driver = driverName ? driverName : "";
  // Drivers without a screen keep the size asked for (screenshots compare at it).
  const bool screenless = driver == "offscreen" || driver == "dummy";
  if (!screenless) FitToDisplay(width, height);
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
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.ReleaseAll();
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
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

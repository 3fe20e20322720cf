#pragma once

#include <glm/glm.hpp>

namespace tw {

// Copies the picture of the framebuffer bound for reading (resolved, when it has samples) into
// the one bound for drawing, both of `size`; false when the driver refuses the copy (GL ES
// resolves only into the window's own format).
bool CopyPicture(glm::ivec2 size);

// The scene's picture from the last frame that drew it, kept in a texture, so that a frame in
// which nothing in the scene changed puts it up with one full-screen draw instead of sending
// the whole scene again. It is taken from the window itself once the scene is drawn there
// (resolved, when the window has samples), so it is exactly the picture the window presents.
// Needs the window's GL context.
class KeptPicture {
 public:
  KeptPicture() = default;
  KeptPicture(const KeptPicture&) = delete;
  KeptPicture& operator=(const KeptPicture&) = delete;

  // Compiles the copy; false (with a logged reason) when it does not compile.
  bool Init(bool gles);
  // Frees the GL objects; only while the context exists.
  void Release();

  // Keeps what the window's framebuffer (bound now) holds, of `size`. False when the driver
  // refuses the copy; nothing is kept then, and later calls do not try again.
  bool Keep(glm::ivec2 size);
  // Puts the kept picture up over the whole window.
  void Show() const;

  // Whether a picture is kept (Keep succeeded and nothing forgot it since).
  bool Holds() const { return holds; }
  void Forget() { holds = false; }

 private:
  void Make(glm::ivec2 size);
  void FreeTarget();

  unsigned program = 0;
  unsigned vao = 0;
  unsigned format = 0;
  glm::ivec2 madeFor{0};
  bool refused = false;
  bool holds = false;
  unsigned fbo = 0;
  unsigned texture = 0;
};

}  // namespace tw

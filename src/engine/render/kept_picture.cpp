/*
 * Copies the window's picture into a texture and draws it back with one triangle. Init compiles
 * the program and picks the texture format, Keep blits from the framebuffer bound for reading, and
 * Show fetches the result texel by texel. Show does not test holds, so a successful Keep must come
 * before it.
 */
#include "engine/render/kept_picture.h"

#include <epoxy/gl.h>

#include "engine/core/log.h"
#include "engine/render/shader.h"

namespace tw {

namespace {

// Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3): one triangle that covers the whole
// window without a vertex buffer.
constexpr const char* COPY_VERTEX = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The picture has the window's size: a pixel is fetched, never filtered.
constexpr const char* COPY_FRAGMENT = R"(
uniform highp sampler2D uPicture;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = texelFetch(uPicture, ivec2(gl_FragCoord.xy), 0);
}
)";

}  // namespace

bool CopyPicture(glm::ivec2 size) {
  // Errors from before are not this copy's (a lost context may keep reporting one).
  for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
  }
  // Both rectangles are the same, since a source with samples cannot be scaled while it is
  // resolved.
  glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  return glGetError() == GL_NO_ERROR;
}

bool KeptPicture::Init(bool gles) {
  program = CompileProgram("kept picture", COPY_VERTEX, COPY_FRAGMENT, gles);
  if (!program) return false;
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "uPicture"), 0);
  glUseProgram(0);
  glGenVertexArrays(1, &vao);
  // GL ES resolves a multisampled window only into its own format.
  GLint alpha = 8;
  if (gles) {
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_BACK,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
  }
  format = alpha > 0 ? GL_RGBA8 : GL_RGB8;
  return true;
}

void KeptPicture::Release() {
  FreeTarget();
  if (vao) glDeleteVertexArrays(1, &vao);
  if (program) glDeleteProgram(program);
  vao = program = 0;
}

void KeptPicture::FreeTarget() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (texture) glDeleteTextures(1, &texture);
  fbo = texture = 0;
  madeFor = glm::ivec2(0);
  holds = false;
}

void KeptPicture::Make(glm::ivec2 size) {
  FreeTarget();
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), size.x, size.y, 0,
               format == GL_RGBA8 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  // Only level 0 exists; with the highest level set to 0 the texture counts as complete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  madeFor = size;
}

bool KeptPicture::Keep(glm::ivec2 size) {
  // Cleared before anything can fail, so an older picture is never taken for this frame's.
  holds = false;
  if (refused) return false;
  GLint window = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &window);
  // Make binds its framebuffer for drawing only: the one bound for reading stays the source of the
  // copy.
  if (size != madeFor) Make(size);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
  const bool copied = CopyPicture(size);
  // Restored before the result is looked at, so drawing goes on in the caller's framebuffer after
  // a failure too.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(window));
  if (!copied) {
    Log::Warning(
        "unchanged frames draw the whole scene again: the window's picture cannot "
        "be copied into a texture");
    FreeTarget();
    refused = true;
    return false;
  }
  holds = true;
  return true;
}

void KeptPicture::Show() const {
  // These states are left off and the program stays in use; whatever draws next sets its own.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace tw

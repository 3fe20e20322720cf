/*
 * Builds OpenGL programs from shader bodies that serve both desktop GL and GLES. CompileProgram
 * adds the matching header to each body, compiles both stages and links them. A failure is logged
 * under the given name and gives 0, with the GL objects made on the way deleted; on success the
 * caller owns the program.
 */
#include "engine/render/shader.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/log.h"

namespace tw {

namespace {

GLuint CompileStage(std::string_view name, GLenum type, const std::string& source) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so an empty log still reads as a terminated string.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    Log::Error(std::string("shader ") + std::string(name) +
               (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile: " + log.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::string ShaderSourceFor(std::string_view body, bool gles) {
  // GLSL wants the version line first, so a body must not bring its own. GLES fragment shaders
  // also have no default float precision.
  std::string source = gles ? "#version 300 es\n" : "#version 330 core\n";
  if (gles) source += "precision highp float;\n";
  source += body;
  return source;
}

unsigned CompileProgram(std::string_view name, std::string_view vertexBody,
                        std::string_view fragmentBody, bool gles) {
  GLuint vs = CompileStage(name, GL_VERTEX_SHADER, ShaderSourceFor(vertexBody, gles));
  GLuint fs = CompileStage(name, GL_FRAGMENT_SHADER, ShaderSourceFor(fragmentBody, gles));
  // Checked after both stages have compiled, so errors in both are logged in one run.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL keeps an attached shader until its program is deleted, so these calls only give up our hold
  // on them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program, length, nullptr, log.data());
    Log::Error(std::string("shader ") + std::string(name) + " does not link: " + log.data());
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace tw

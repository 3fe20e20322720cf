#pragma once

#include <string>
#include <string_view>

namespace tw {

// Shaders are written in the common subset of GLSL 3.30 core and GLSL ES 3.00; the version
// line (and ES's default precision) is put in front at load.
std::string ShaderSourceFor(std::string_view body, bool gles);

// A linked GL program; 0 and a logged message when it does not compile.
unsigned CompileProgram(std::string_view name, std::string_view vertexBody,
                        std::string_view fragmentBody, bool gles);

}  // namespace tw

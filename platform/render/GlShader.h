#pragma once
// Compiling and linking the GL renderer's shader programs.

#include <cstdint>
#include <string>

namespace ot::gl {

/// Links a program from vertex and fragment source; 0 (with the compiler's words in `error`) when
/// either stage does not compile or the program does not link. Needs the GL context current.
std::uint32_t LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace ot::gl

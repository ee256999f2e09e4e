// GlProgram: a linked shader program from sources written in the subset GLSL 3.30 core and
// GLSL ES 3.00 share. The sources carry no #version line; Compile puts the right one (and
// the ES precision defaults) in front, so one source serves the desktop and a phone.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace frontend {

enum class GlDialect { Desktop33, Es30 };

// The dialect of the current context (an ES context reports "OpenGL ES" in its version).
GlDialect CurrentGlDialect();
// The preamble for a dialect: the #version line, and precision defaults on ES.
std::string GlslPreamble(GlDialect dialect);

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the compiler's log in error() when either fails.
    // `defines` ("#define NAME\n" lines) go after the preamble of both stages.
    bool Compile(GlDialect dialect, std::string_view vertexSource, std::string_view fragmentSource,
                 std::string_view defines = {});
    GLuint id() const { return program_; }
    const std::string& error() const { return error_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    void Use() const { glUseProgram(program_); }

  private:
    GLuint program_ = 0;
    std::string error_;
};

}  // namespace frontend

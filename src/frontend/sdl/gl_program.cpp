/*
 * Builds a linked GL program from two source strings for either of two GLSL dialects. Compile
 * joins the preamble, the defines and each source, compiles the stages through CompileStage and
 * links them, and any failure ends as text in error_. The program held before stays in use until a
 * new one has linked. A GL context must be current for these calls, the destructor included.
 */
#include "frontend/sdl/gl_program.h"

#include <cstring>

namespace frontend {
namespace {

// The info log of a shader or program object (glGetShaderiv/InfoLog or the program pair).
template <class GetIv, class GetLog>
std::string InfoLog(GLuint object, GetIv getIv, GetLog getLog) {
    // GL counts the terminating zero in this length, and reports 0 when there is no log. The
    // buffer has at least one zeroed byte, so returning through c_str() gives an empty string then
    // and drops the terminator otherwise.
    GLint length = 0;
    getIv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    getLog(object, length, nullptr, log.data());
    return log.c_str();
}

GLuint CompileStage(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlDialect CurrentGlDialect() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::strstr(version, "OpenGL ES") ? GlDialect::Es30 : GlDialect::Desktop33;
}

std::string GlslPreamble(GlDialect dialect) {
    // GLSL wants #version before any other code, so callers append defines and source after this
    // text. ES has no default float precision in fragment shaders, which the extra lines supply.
    if (dialect == GlDialect::Es30)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision mediump sampler2D;\n";
    return "#version 330 core\n";
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Compile(GlDialect dialect, std::string_view vertexSource,
                        std::string_view fragmentSource, std::string_view defines) {
    const std::string preamble = GlslPreamble(dialect) + std::string(defines);
    GLuint vs = CompileStage(GL_VERTEX_SHADER, preamble + std::string(vertexSource), error_);
    if (!vs) return false;
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, preamble + std::string(fragmentSource), error_);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error_ = "link: " + InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(program);
        return false;
    }
    // The old program goes only now, so a failed recompile leaves id() usable.
    if (program_) glDeleteProgram(program_);
    program_ = program;
    error_.clear();
    return true;
}

}  // namespace frontend

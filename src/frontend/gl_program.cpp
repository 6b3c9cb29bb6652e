/*
 * Turns GLSL source into linked programs, answers uniform lookups through a per-program cache, and
 * creates and deletes the raw object names that the GlName holders own. Build compiles both
 * stages, links them, and adopts the result only when everything succeeded. Uniform then asks GL
 * once per name. All of it needs a current GL context, destructors included.
 */
#include "frontend/gl_program.h"

#include <vector>

#include "engine/core/log.h"

namespace kestrel::frontend {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The reported length counts the terminator and is 0 when there is no log; the one zeroed byte
    // kept then makes the result an empty string.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

// Returns 0 after logging a failure, with the shader already deleted, so the caller has only
// nonzero names to release.
GLuint Compile(std::string_view name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Debug::LogError("[gl] shader " + std::string(name) +
                        (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                        " does not compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_)
        glDeleteProgram(program_);
}

bool GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource) {
    // Both stages are compiled before either is checked, so errors in both reach the log in one
    // run.
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs)
            glDeleteShader(vs);
        if (fs)
            glDeleteShader(fs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks attached shaders for deletion here; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Debug::LogError("[gl] program " + std::string(name) +
                        " does not link: " + InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    // Swapping last means a failed rebuild leaves the earlier program and its cached locations
    // usable. The cache is emptied because locations belong to one linked program.
    if (program_)
        glDeleteProgram(program_);
    program_ = program;
    uniforms_.clear();
    return true;
}

GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end())
        return it->second;
    const GLint location = glGetUniformLocation(program_, name);
    // A location of -1 is cached too, so an absent uniform is not queried again.
    uniforms_.emplace(name, location);
    return location;
}

void DeleteGlBuffer(GLuint name) {
    glDeleteBuffers(1, &name);
}
void DeleteGlVertexArray(GLuint name) {
    glDeleteVertexArrays(1, &name);
}
void DeleteGlTexture(GLuint name) {
    glDeleteTextures(1, &name);
}
void DeleteGlFramebuffer(GLuint name) {
    glDeleteFramebuffers(1, &name);
}
void DeleteGlRenderbuffer(GLuint name) {
    glDeleteRenderbuffers(1, &name);
}

// The caller owns the returned name and normally hands it to the matching holder.
GLuint NewGlBuffer() {
    GLuint n = 0;
    glGenBuffers(1, &n);
    return n;
}
GLuint NewGlVertexArray() {
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return n;
}
GLuint NewGlTexture() {
    GLuint n = 0;
    glGenTextures(1, &n);
    return n;
}

}  // namespace kestrel::frontend

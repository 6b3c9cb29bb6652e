#pragma once
/// A linked GL shader program with cached uniform locations. Front-end internal: this header
/// pulls in GL (libepoxy) and is included only by the front-end's own sources.

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace kestrel::frontend {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false with a "[gl] ..." log line (and the driver's message) when
    /// either stage fails. `name` is used in the log.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource);
    bool valid() const { return program_ != 0; }
    void Use() const { glUseProgram(program_); }
    /// -1 for uniforms the driver optimised away (setting them is then a no-op).
    GLint Uniform(const char* name);

private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

/// A GL object name released by `deleter` when the holder goes.
template <void (*Deleter)(GLuint)>
class GlName {
public:
    GlName() = default;
    explicit GlName(GLuint name) : name_(name) {}
    ~GlName() { reset(); }
    GlName(GlName&& o) noexcept : name_(o.name_) { o.name_ = 0; }
    GlName& operator=(GlName&& o) noexcept {
        if (this != &o) {
            reset();
            name_ = o.name_;
            o.name_ = 0;
        }
        return *this;
    }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;

    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    void reset(GLuint name = 0) {
        if (name_)
            Deleter(name_);
        name_ = name;
    }

private:
    GLuint name_ = 0;
};

void DeleteGlBuffer(GLuint name);
void DeleteGlVertexArray(GLuint name);
void DeleteGlTexture(GLuint name);
void DeleteGlFramebuffer(GLuint name);
void DeleteGlRenderbuffer(GLuint name);

using GlBuffer = GlName<DeleteGlBuffer>;
using GlVertexArray = GlName<DeleteGlVertexArray>;
using GlTexture = GlName<DeleteGlTexture>;
using GlFramebuffer = GlName<DeleteGlFramebuffer>;
using GlRenderbuffer = GlName<DeleteGlRenderbuffer>;

GLuint NewGlBuffer();
GLuint NewGlVertexArray();
GLuint NewGlTexture();

}  // namespace kestrel::frontend

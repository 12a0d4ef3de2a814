#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <utility>
#include <vector>

/// Owners of OpenGL objects. Each is made, used and destroyed with its context current.
namespace zq::desktop::gl {

template <auto Generate, auto Delete>
class Object {
public:
    Object() { Generate(1, &id); }
    Object(Object&& other) noexcept : id(std::exchange(other.id, 0)) {}
    Object& operator=(Object&& other) noexcept {
        std::swap(id, other.id);
        return *this;
    }
    ~Object() { Delete(1, &id); }

    operator GLuint() const { return id; }

private:
    GLuint id = 0;
};

using Buffer = Object<glGenBuffers, glDeleteBuffers>;
using Framebuffer = Object<glGenFramebuffers, glDeleteFramebuffers>;
using Renderbuffer = Object<glGenRenderbuffers, glDeleteRenderbuffers>;
using Texture = Object<glGenTextures, glDeleteTextures>;
using VertexArray = Object<glGenVertexArrays, glDeleteVertexArrays>;

/// A filtered, clamped texture of one level, left bound.
Texture MakeTexture(GLenum format, int width, int height);

/// Describes and enables an attribute in the bound array buffer; whole numbers are normalised.
void SetAttribute(GLuint index, int count, GLenum type, std::size_t stride, std::size_t offset);

template <class T>
void Upload(GLenum target, GLuint buffer, const std::vector<T>& data, GLenum usage) {
    glBindBuffer(target, buffer);
    glBufferData(target, GLsizeiptr(data.size() * sizeof(T)), data.data(), usage);
}

/// A vertex and a fragment shader, linked.
class Program {
public:
    /// The sources carry no version or precision line; `prelude` goes before both. Throws
    /// std::runtime_error with the compiler's message.
    Program(const char* vertexSource, const char* fragmentSource, const char* prelude = "");
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() { glDeleteProgram(id); }

    void Use() const { glUseProgram(id); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id, name); }

private:
    GLuint id;
};

}  // namespace zq::desktop::gl

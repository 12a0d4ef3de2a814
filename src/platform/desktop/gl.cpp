/*
 * Wraps the OpenGL ES calls that take several steps: compiling and linking a program, making a
 * texture and describing a vertex attribute. The functions change the bindings of the current
 * context and leave them changed. A shader that fails to compile or link ends in an exception with
 * the driver's message.
 */
#include "platform/desktop/gl.h"

#include <stdexcept>
#include <string>

namespace zq::desktop::gl {
namespace {

constexpr int kLongestMessage = 1024;

void Attach(GLuint program, GLenum stage, const char* prelude, const char* source) {
    // The version directive has to come first in the joined text, so the prelude can follow it but
    // not precede it.
    const char* pieces[] = {"#version 300 es\nprecision highp float;\n", prelude, source};
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 3, pieces, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    char message[kLongestMessage] = "";
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    glGetShaderInfoLog(shader, kLongestMessage, nullptr, message);
    glAttachShader(program, shader);
    // An attached shader is only marked for deletion here; it lives until the program lets go of
    // it. The log must be read before this.
    glDeleteShader(shader);
    if (!compiled) throw std::runtime_error(std::string("A shader does not compile: ") + message);
}

}  // namespace

Texture MakeTexture(GLenum format, int width, int height) {
    Texture texture;
    glBindTexture(GL_TEXTURE_2D, texture);
    // This storage is immutable: another size or format needs a new texture.
    glTexStorage2D(GL_TEXTURE_2D, 1, format, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void SetAttribute(GLuint index, int count, GLenum type, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    // Types other than float are normalised: an unsigned byte of 255 and a signed one of 127 both
    // reach the shader as 1.0. The call also records the array buffer bound at this moment.
    glVertexAttribPointer(index, count, type, type != GL_FLOAT, GLsizei(stride),
                          reinterpret_cast<const void*>(offset));
}

Program::Program(const char* vertexSource, const char* fragmentSource, const char* prelude)
    : id(glCreateProgram()) {
    Attach(id, GL_VERTEX_SHADER, prelude, vertexSource);
    Attach(id, GL_FRAGMENT_SHADER, prelude, fragmentSource);
    glLinkProgram(id);
    GLint linked = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (linked) return;
    char message[kLongestMessage] = "";
    glGetProgramInfoLog(id, kLongestMessage, nullptr, message);
    throw std::runtime_error(std::string("A shader does not link: ") + message);
}

}  // namespace zq::desktop::gl

/*
 * Compiles and links a vertex and fragment pair, and sets uniforms by name. Build puts a version
 * header before both sources so that one body can serve desktop GL and GLES, and keeps the program
 * only once it has linked. Use must come before Set, because uniform calls act on the program in
 * use, while Location looks names up in this object's own program and remembers the answers.
 */
#include "engine/render/gpu/ShaderProgram.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// Returns 0 on failure, with the driver's message in log and the shader object already deleted.
GLuint Compile(GLenum stage, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length includes the terminating zero. A driver with no message may report
        // 0, and the one zeroed byte then reads as an empty string.
        std::vector<char> buffer(static_cast<size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, buffer.data());
        log = buffer.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    Release();
}

// GLSL wants #version ahead of any other code, so the bodies must not carry their own. GLES
// fragment shaders have no default precision for floats or shadow samplers, hence the extra lines.
std::string ShaderProgram::VersionHeader(bool gles) {
    if (gles)
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2D;\n"
               "precision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertexBody,
                          std::string_view fragmentBody, bool gles, std::string& error) {
    // The old program goes first, so after a failed Build the object is empty and does not fall
    // back to the previous shader.
    Release();
    std::string header = VersionHeader(gles);
    std::string log;
    GLuint vertex = Compile(GL_VERTEX_SHADER, header + std::string(vertexBody), log);
    if (!vertex) {
        error = "shader " + std::string(name) + " (vertex): " + log;
        return false;
    }
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, header + std::string(fragmentBody), log);
    if (!fragment) {
        glDeleteShader(vertex);
        error = "shader " + std::string(name) + " (fragment): " + log;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and disappear along with the program, so
    // this is right whether or not linking worked.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> buffer(static_cast<size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program, length, nullptr, buffer.data());
        error = "shader " + std::string(name) + " (link): " + buffer.data();
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

void ShaderProgram::Release() {
    if (program_)
        glDeleteProgram(program_);
    program_ = 0;
    // Locations belong to one linked program and may differ in the next.
    locations_.clear();
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

// Asks the driver once per name. A name the program does not use gives -1, which is cached too,
// and GL silently ignores uniform calls at -1.
GLint ShaderProgram::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end())
        return it->second;
    GLint location = glGetUniformLocation(program_, name);
    locations_.emplace(name, location);
    return location;
}

// Also serves for samplers, where the value is a texture unit number.
void ShaderProgram::Set(const char* name, int value) {
    glUniform1i(Location(name), value);
}

void ShaderProgram::Set(const char* name, float value) {
    glUniform1f(Location(name), value);
}

void ShaderProgram::Set(const char* name, const glm::vec2& value) {
    glUniform2fv(Location(name), 1, glm::value_ptr(value));
}

void ShaderProgram::Set(const char* name, const glm::vec3& value) {
    glUniform3fv(Location(name), 1, glm::value_ptr(value));
}

void ShaderProgram::Set(const char* name, const glm::vec4& value) {
    glUniform4fv(Location(name), 1, glm::value_ptr(value));
}

void ShaderProgram::Set(const char* name, const glm::mat4& value) {
    // Both glm and GL store matrices by column, so no transpose is needed.
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine

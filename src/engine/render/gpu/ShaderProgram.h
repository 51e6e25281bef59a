#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine {

// A linked GL program built from one vertex and one fragment shader body (no #version line: the
// right header for desktop GL 3.3 core or GLSL ES 3.00 is put in front). Internal to the renderer
// and its benchmark; needs the GL context it was built in to be current. Not copyable.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // The header that makes a shader body GLSL 3.30 core or GLSL ES 3.00.
    static std::string VersionHeader(bool gles);

    // Compiles and links; on failure returns false and fills `error` with the program's name and
    // the compiler's log.
    bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
               bool gles, std::string& error);
    // Deletes the GL program (the context must be current).
    void Release();
    bool Valid() const { return program_ != 0; }
    GLuint Id() const { return program_; }
    void Use() const;

    // Uniform setters by name; names the program does not use are ignored.
    GLint Location(const char* name);
    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, const glm::vec2& value);
    void Set(const char* name, const glm::vec3& value);
    void Set(const char* name, const glm::vec4& value);
    void Set(const char* name, const glm::mat4& value);

private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine

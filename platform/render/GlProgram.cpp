#include "platform/render/GlProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <utility>
#include <vector>

namespace prowl {
namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string message(text.data());
    while (!message.empty() && (message.back() == '\n' || message.back() == '\0')) message.pop_back();
    return message.empty() ? "the driver gave no reason" : message;
}

GLuint compile(GLenum stage, const char* prelude, const char* body, const std::string& what,
               std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* parts[] = {prelude, body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    error = "the " + what + " shader does not compile: " + infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

std::optional<GlProgram> GlProgram::build(const shaders::Source& source, std::string& error,
                                          ProgramStore* store) {
    if (store)
        if (const GLuint restored = store->restore(source)) return GlProgram(restored);
    const std::string name(source.name);
    const GLuint vertex =
        compile(GL_VERTEX_SHADER, shaders::kVertexPrelude, source.vertex, name + " vertex", error);
    if (!vertex) return std::nullopt;
    const GLuint fragment =
        compile(GL_FRAGMENT_SHADER, shaders::kFragmentPrelude, source.fragment, name + " fragment", error);
    if (!fragment) {
        glDeleteShader(vertex);
        return std::nullopt;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    if (store) store->beforeLink(program);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "the " + name + " program does not link: " + infoLog(program, true);
        glDeleteProgram(program);
        return std::nullopt;
    }
    if (store) store->keep(source, program);
    return GlProgram(program);
}

GlProgram::GlProgram(GlProgram&& other) noexcept
    : program_(std::exchange(other.program_, 0)), locations_(std::move(other.locations_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (program_) glDeleteProgram(program_);
        program_ = std::exchange(other.program_, 0);
        locations_ = std::move(other.locations_);
    }
    return *this;
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

GLint GlProgram::location(std::string_view name) {
    auto it = locations_.find(std::string(name));
    if (it == locations_.end())
        it = locations_.emplace(std::string(name), glGetUniformLocation(program_, std::string(name).c_str()))
                 .first;
    return it->second;
}

void GlProgram::set(std::string_view name, float v) {
    glUniform1f(location(name), v);
}
void GlProgram::set(std::string_view name, int v) {
    glUniform1i(location(name), v);
}
void GlProgram::set(std::string_view name, Vec2 v) {
    glUniform2f(location(name), v.x, v.y);
}
void GlProgram::set(std::string_view name, Vec3 v) {
    glUniform3f(location(name), v.x, v.y, v.z);
}
void GlProgram::set(std::string_view name, const Mat4& m) {
    glUniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace prowl

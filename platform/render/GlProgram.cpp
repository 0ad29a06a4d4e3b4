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

GLuint startCompiling(GLenum stage, const char* prelude, const char* body) {
    const GLuint shader = glCreateShader(stage);
    const char* parts[] = {prelude, body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    return shader;
}

bool compiled(GLuint shader) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok == GL_TRUE;
}

}  // namespace

PendingProgram::PendingProgram(const shaders::Source& source, ProgramStore* store) : source_(&source) {
    if (store)
        if (const GLuint restored = store->restore(source)) {
            program_ = restored;
            return;
        }
    store_ = store;
    vertex_ = startCompiling(GL_VERTEX_SHADER, shaders::kVertexPrelude, source.vertex);
    fragment_ = startCompiling(GL_FRAGMENT_SHADER, shaders::kFragmentPrelude, source.fragment);
    program_ = glCreateProgram();
    glAttachShader(program_, vertex_);
    glAttachShader(program_, fragment_);
    if (store_) store_->beforeLink(program_);
    glLinkProgram(program_);
}

PendingProgram::PendingProgram(PendingProgram&& other) noexcept
    : source_(other.source_),
      store_(std::exchange(other.store_, nullptr)),
      vertex_(std::exchange(other.vertex_, 0)),
      fragment_(std::exchange(other.fragment_, 0)),
      program_(std::exchange(other.program_, 0)) {}

PendingProgram::~PendingProgram() {
    release();
    if (program_) glDeleteProgram(program_);
}

void PendingProgram::release() {
    if (vertex_) glDeleteShader(vertex_);
    if (fragment_) glDeleteShader(fragment_);
    vertex_ = fragment_ = 0;
}

std::optional<GlProgram> PendingProgram::finish(std::string& error) {
    const std::string name(source_->name);
    if (!program_) {
        error = "the " + name + " program was finished already";
        return std::nullopt;
    }
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) {
        release();  // a linked program keeps working without its shaders
        if (store_) store_->keep(*source_, program_);
        return GlProgram(std::exchange(program_, 0));
    }
    // The shader that failed says more than the link does.
    if (vertex_ && !compiled(vertex_))
        error = "the " + name + " vertex shader does not compile: " + infoLog(vertex_, false);
    else if (fragment_ && !compiled(fragment_))
        error = "the " + name + " fragment shader does not compile: " + infoLog(fragment_, false);
    else
        error = "the " + name + " program does not link: " + infoLog(program_, true);
    return std::nullopt;
}

std::optional<GlProgram> GlProgram::build(const shaders::Source& source, std::string& error,
                                          ProgramStore* store) {
    return PendingProgram(source, store).finish(error);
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

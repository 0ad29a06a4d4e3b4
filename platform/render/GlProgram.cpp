/*
 * Compiles and links GLSL in two steps, then sets uniforms by name. PendingProgram's constructor
 * queues the work without asking how it went; finish() asks, and on success hands the program's GL
 * name to a GlProgram. A name has one owner at a time, and 0 means there is nothing to delete,
 * which is what lets moves and destructors work together. The context must be current whenever
 * these objects call GL, their destructors included.
 */
#include "platform/render/GlProgram.h"

#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <utility>
#include <vector>

namespace prowl {
namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing zero and is 0 when there is no log; one zeroed char at least
    // keeps the text terminated then.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string message(text.data());
    while (!message.empty() && (message.back() == '\n' || message.back() == '\0')) message.pop_back();
    return message.empty() ? "the driver gave no reason" : message;
}

// GL joins the two strings in order, prelude first; the null lengths mean both end in a zero. The
// compile status is left unread, since reading it would wait for the driver.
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
            // Shaders and store_ stay empty on this path, so finish() still checks the link but
            // does not hand the program back to the store it came from.
            program_ = restored;
            return;
        }
    store_ = store;
    vertex_ = startCompiling(GL_VERTEX_SHADER, shaders::kVertexPrelude, source.vertex);
    fragment_ = startCompiling(GL_FRAGMENT_SHADER, shaders::kFragmentPrelude, source.fragment);
    program_ = glCreateProgram();
    glAttachShader(program_, vertex_);
    glAttachShader(program_, fragment_);
    // Has to come before the link: program parameters such as the hint that a binary will be
    // fetched take effect only at the next link.
    if (store_) store_->beforeLink(program_);
    glLinkProgram(program_);
}

// Emptying the other object makes its destructor do nothing; otherwise both would delete the same
// GL names.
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

// GL only marks a shader for deletion while it is attached to a program, so this may run before
// the program is deleted. Zeroing the names makes a second call, as from the destructor after
// finish(), harmless.
void PendingProgram::release() {
    if (vertex_) glDeleteShader(vertex_);
    if (fragment_) glDeleteShader(fragment_);
    vertex_ = fragment_ = 0;
}

std::optional<GlProgram> PendingProgram::finish(std::string& error) {
    const std::string name(source_->name);
    // The name is 0 once finish() has succeeded or the object was moved from. After a failure it
    // is kept, and the destructor deletes it.
    if (!program_) {
        error = "the " + name + " program was finished already";
        return std::nullopt;
    }
    GLint linked = GL_FALSE;
    // The first question put to the driver, and so the place where an unfinished compile or link
    // is waited for.
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) {
        release();  // a linked program keeps working without its shaders
        // The store needs the name while it is still held here, so this comes before the exchange
        // that gives it away.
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
    : program_(std::exchange(other.program_, 0)), uniforms_(std::move(other.uniforms_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    // Without this check, assigning a program to itself would delete it and then keep no name.
    if (this != &other) {
        if (program_) glDeleteProgram(program_);
        program_ = std::exchange(other.program_, 0);
        uniforms_ = std::move(other.uniforms_);
    }
    return *this;
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

// Looks the name up, asking GL for its location only the first time; a missing uniform's -1 is
// remembered too. The new value is recorded before it is sent, so a caller given a pointer must
// send it. `bytes` may be at most sizeof(Mat4), the room in Uniform::value.
const GlProgram::Uniform* GlProgram::changed(std::string_view name, const void* value, std::size_t bytes) {
    auto it = uniforms_.find(name);
    if (it == uniforms_.end())
        it = uniforms_
                 .emplace(std::string(name),
                          Uniform{.location = glGetUniformLocation(program_, std::string(name).c_str())})
                 .first;
    Uniform& u = it->second;
    // The sizes are compared first: a uniform never sent has 0 bytes, so even a first value of all
    // zeros goes out.
    if (u.location < 0 || (u.bytes == bytes && std::memcmp(u.value.data(), value, bytes) == 0))
        return nullptr;
    std::memcpy(u.value.data(), value, bytes);
    u.bytes = bytes;
    return &u;
}

// use() must come first: glUniform calls write to the program in use, while the remembered value
// belongs to this one.
void GlProgram::set(std::string_view name, float v) {
    if (const Uniform* u = changed(name, &v, sizeof v)) glUniform1f(u->location, v);
}
void GlProgram::set(std::string_view name, int v) {
    if (const Uniform* u = changed(name, &v, sizeof v)) glUniform1i(u->location, v);
}
void GlProgram::set(std::string_view name, Vec2 v) {
    if (const Uniform* u = changed(name, &v, sizeof v)) glUniform2f(u->location, v.x, v.y);
}
void GlProgram::set(std::string_view name, Vec3 v) {
    if (const Uniform* u = changed(name, &v, sizeof v)) glUniform3f(u->location, v.x, v.y, v.z);
}
// glm stores matrices by column as GL reads them, hence GL_FALSE for transposing.
void GlProgram::set(std::string_view name, const Mat4& m) {
    if (const Uniform* u = changed(name, glm::value_ptr(m), sizeof m))
        glUniformMatrix4fv(u->location, 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace prowl

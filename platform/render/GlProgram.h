#pragma once
// A linked GLSL program and its uniforms by name. Compiling or linking a program that fails gives
// the driver's own message with the program's name, never a silent black screen.

#include <GLES3/gl3.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Math.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Shaders.h"

namespace prowl {

class GlProgram {
  public:
    // Compiles and links `source` (after the preludes of Shaders.h); nothing with a message in
    // `error` when the driver refuses it. Needs a current context.
    static std::optional<GlProgram> build(const shaders::Source& source, std::string& error);
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    void use() const { glUseProgram(program_); }
    // Uniforms of the program in use; a name the program does not have (or optimised away) is skipped.
    void set(std::string_view name, float v);
    void set(std::string_view name, int v);
    void set(std::string_view name, Vec2 v);
    void set(std::string_view name, Vec3 v);
    void set(std::string_view name, const Mat4& m);

  private:
    explicit GlProgram(GLuint program) : program_(program) {}
    GLint location(std::string_view name);

    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace prowl

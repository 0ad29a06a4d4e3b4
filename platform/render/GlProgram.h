#pragma once
// A linked GLSL program and its uniforms by name. Compiling or linking a program that fails gives
// the driver's own message with the program's name, never a silent black screen.

#include <GLES3/gl3.h>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Math.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Shaders.h"

namespace prowl {

// Where linked programs outlive a run, as the driver's own binaries (ProgramCache.h keeps them in
// files). A program is asked of it before one is compiled, and every program compiled is handed
// to it.
class ProgramStore {
  public:
    virtual ~ProgramStore() = default;
    // A linked program made from what was kept for `source`, or 0 when nothing usable was kept.
    virtual GLuint restore(const shaders::Source& source) = 0;
    // Called on a compiled program before it is linked, then keep() once it is.
    virtual void beforeLink(GLuint program) = 0;
    // Keeps the linked `program` of `source` for later runs.
    virtual void keep(const shaders::Source& source, GLuint program) = 0;
};

class GlProgram;

// A program handed to the driver to compile and link, not yet asked whether it did. Asking waits
// for the driver (in a browser, a round trip to its GPU process, which compiles there): a program
// started early compiles while the game does other work, and finish() finds it done.
class PendingProgram {
  public:
    // Starts compiling and linking `source` (after the preludes of Shaders.h) in the current
    // context, asking the driver nothing; with a `store`, a program it kept stands in for
    // compiling one, and one compiled is given to it once finished. `source` outlives it.
    explicit PendingProgram(const shaders::Source& source, ProgramStore* store = nullptr);
    PendingProgram(PendingProgram&& other) noexcept;
    PendingProgram& operator=(PendingProgram&&) = delete;
    PendingProgram(const PendingProgram&) = delete;
    PendingProgram& operator=(const PendingProgram&) = delete;
    // A program never finished is deleted with its shaders.
    ~PendingProgram();

    // The linked program, or nothing with the driver's message in `error` (the first shader that
    // does not compile, else the link's log). Once only.
    std::optional<GlProgram> finish(std::string& error);

  private:
    void release();

    const shaders::Source* source_;
    ProgramStore* store_ = nullptr;  // given the program once it links; none for a restored one
    GLuint vertex_ = 0, fragment_ = 0, program_ = 0;
};

class GlProgram {
  public:
    // Compiles and links `source` (after the preludes of Shaders.h); nothing with a message in
    // `error` when the driver refuses it. With a `store`, a program it kept stands in for compiling
    // one, and one compiled is given to it. Needs a current context.
    static std::optional<GlProgram> build(const shaders::Source& source, std::string& error,
                                          ProgramStore* store = nullptr);
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    void use() const { glUseProgram(program_); }
    // Uniforms of the program in use; a name the program does not have (or optimised away) is skipped.
    // A program keeps its uniforms' values, so a value it holds already is not sent again: most
    // of them (the sun, the fog) stay the same from frame to frame, and in a browser every call
    // costs a trip through WebGL's checks and the GPU process's command buffer.
    void set(std::string_view name, float v);
    void set(std::string_view name, int v);
    void set(std::string_view name, Vec2 v);
    void set(std::string_view name, Vec3 v);
    void set(std::string_view name, const Mat4& m);

  private:
    friend class PendingProgram;
    explicit GlProgram(GLuint program) : program_(program) {}

    // A uniform's place and the value last sent to it, as its bytes (none sent yet: no bytes).
    struct Uniform {
        GLint location = -1;
        std::array<std::byte, sizeof(Mat4)> value{};
        std::size_t bytes = 0;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    // The uniform `name` when `value` is news to it (and now its value), else nothing: one the
    // program does not have, or that holds `value` already.
    const Uniform* changed(std::string_view name, const void* value, std::size_t bytes);

    GLuint program_ = 0;
    std::unordered_map<std::string, Uniform, NameHash, std::equal_to<>> uniforms_;
};

}  // namespace prowl

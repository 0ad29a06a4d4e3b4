#pragma once
// An OpenGL ES 3.0 context with no window, for screenshots: Mesa's surfaceless platform where the
// driver has it (no display needed), else a tiny pbuffer on the default display. The picture is
// drawn into an OffscreenTarget either way.

#include <memory>
#include <string>

namespace prowl {

class EglContext {
  public:
    // A current context, or nullptr with the reason in `error`.
    static std::unique_ptr<EglContext> createOffscreen(std::string& error);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

  private:
    EglContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
};

}  // namespace prowl

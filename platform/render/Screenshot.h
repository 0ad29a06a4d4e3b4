#pragma once
// Drawing off the screen and keeping the picture: a framebuffer of its own (multisampled where the
// driver offers it, for smooth edges), read back top row first and written as a PNG.

#include <GLES3/gl3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace prowl {

class OffscreenTarget {
  public:
    // A colour and depth target of width x height pixels in the current context; nullptr with the
    // reason in `error` when the driver cannot make it complete.
    static std::unique_ptr<OffscreenTarget> create(int width, int height, std::string& error);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Makes it the target of the next draws.
    void bind() const;
    // The picture drawn into it: RGBA8, the top row first.
    std::vector<std::uint8_t> read() const;
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    OffscreenTarget(int width, int height) : width_(width), height_(height) {}
    bool build(int samples, std::string& error);

    int width_, height_;
    GLuint drawn_ = 0, colour_ = 0, depth_ = 0;  // the multisampled target, when there is one
    GLuint resolved_ = 0, resolvedColour_ = 0;   // what is read back
};

// Writes RGBA8 pixels (top row first) as a PNG; false with the reason in `error`.
bool writePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace prowl

/*
 * Draws into a framebuffer of its own, copies the picture to memory and saves it as a PNG. create
 * falls back from a multisampled target to a plain one; then come bind, the draws and read, which
 * resolves the samples and flips the rows into the order writePng expects. The GL context of
 * create must be current for all of this and for the destructor. read leaves framebuffer 0 bound,
 * so drawing more needs another bind.
 */
#include "platform/render/Screenshot.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_FOPEN_WARNING
#include <stb/stb_image_write.h>

namespace prowl {
namespace {

constexpr GLint kWantedSamples = 4;

GLuint renderbuffer(GLsizei samples, GLenum format, int width, int height) {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    return id;
}

std::string statusText(GLenum status) {
    switch (status) {
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
            return "an attachment is incomplete";
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
            return "it has no attachment";
        case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE:
            return "its samples do not match";
        case GL_FRAMEBUFFER_UNSUPPORTED:
            return "the driver does not support its formats";
        default:
            return "status " + std::to_string(status);
    }
}

}  // namespace

std::unique_ptr<OffscreenTarget> OffscreenTarget::create(int width, int height, std::string& error) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    std::unique_ptr<OffscreenTarget> target(new OffscreenTarget(width, height));
    // A driver limit of 2 gives min(4, 2) = 2 samples. Success shows in the returned pointer
    // alone: error may still hold this try's reason when the second one works.
    if (target->build(std::min(kWantedSamples, maxSamples), error)) return target;
    // build overwrites the GL names without deleting them, so the second try needs a fresh object;
    // dropping the first frees what it made.
    target.reset(new OffscreenTarget(width, height));
    if (target->build(0, error)) return target;
    return nullptr;
}

bool OffscreenTarget::build(int samples, std::string& error) {
    glGenFramebuffers(1, &drawn_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawn_);
    colour_ = renderbuffer(samples, GL_RGBA8, width_, height_);
    depth_ = renderbuffer(samples, GL_DEPTH_COMPONENT24, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // glReadPixels cannot read a multisampled framebuffer, so the samples need a single-sampled
    // one to land in. Colour is enough there, as depth is not read back.
    if (status == GL_FRAMEBUFFER_COMPLETE && samples > 0) {
        glGenFramebuffers(1, &resolved_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolved_);
        resolvedColour_ = renderbuffer(0, GL_RGBA8, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColour_);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    error = "the off-screen framebuffer of " + std::to_string(width_) + "x" + std::to_string(height_) +
            " is incomplete: " + statusText(status);
    return false;
}

// GL ignores the name 0 in deletes, so a target without the resolved pair, or one half built, goes
// the same way.
OffscreenTarget::~OffscreenTarget() {
    const GLuint framebuffers[] = {drawn_, resolved_};
    const GLuint renderbuffers[] = {colour_, depth_, resolvedColour_};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
}

void OffscreenTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, drawn_);
}

std::vector<std::uint8_t> OffscreenTarget::read() const {
    if (resolved_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawn_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
        // A multisample resolve in GLES 3.0 needs the same rectangle and colour format on both
        // sides.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_ ? resolved_ : drawn_);
    const auto rowBytes = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height_));
    // Rows must arrive as tightly packed as bottomUp is sized: at an alignment of 8, rows of 3
    // pixels would start 16 bytes apart instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL's rows run bottom up; pictures run top down.
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < height_; ++y)
        std::memcpy(&topDown[static_cast<std::size_t>(y) * rowBytes],
                    &bottomUp[static_cast<std::size_t>(height_ - 1 - y) * rowBytes], rowBytes);
    return topDown;
}

bool writePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    const bool hasPixels = width > 0 && height > 0;
    // The sign test comes first, since a negative size cast to size_t would turn huge. A 2x2
    // picture needs 16 bytes; extra bytes are ignored.
    if (!hasPixels || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "the picture has fewer pixels than " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    // Cleared so that an earlier call's errno is not reported as the reason for this failure.
    errno = 0;
    if (stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4)) return true;
    error =
        "cannot write " + path.string() + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return false;
}

}  // namespace prowl

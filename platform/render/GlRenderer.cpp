#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/engine/Decimal.h"
#include "platform/render/DriverAllocations.h"
#include "platform/render/TextureLayers.h"

namespace prowl {
namespace {

static_assert(sizeof(PartVertex) == 28 && sizeof(BlobShadow) == 48 && sizeof(UiVertex) == 52 &&
              sizeof(TerrainVertex) == 20);

constexpr GLenum kContextLost = 0x0507;  // GL_CONTEXT_LOST of GLES 3.2 and KHR_robustness
constexpr int kTextureLevels = 7;        // 64 x 64 down to 1 x 1
constexpr std::uint64_t kFramesBetweenErrorChecks = 60;

// A blob shadow fades out at 1 from its middle (in its own units): the octagon whose sides touch
// that circle holds all of it, and every pixel it covers is blended, so not the square around it.
constexpr std::size_t kShadowCorners = 8;
std::array<float, 2 * kShadowCorners> shadowOutline() {
    const float pi = 3.14159265f, step = pi / static_cast<float>(kShadowCorners),
                reach = 1.0f / std::cos(step);
    // Round the octagon, then in the order a triangle strip fills it: 0, 1, 7, 2, 6, 3, 5, 4.
    constexpr int kStripOrder[kShadowCorners] = {0, 1, 7, 2, 6, 3, 5, 4};
    std::array<float, 2 * kShadowCorners> out{};
    for (std::size_t i = 0; i < kShadowCorners; ++i) {
        const float angle = step * static_cast<float>(2 * kStripOrder[i] + 1);
        out[2 * i] = reach * std::cos(angle);
        out[2 * i + 1] = reach * std::sin(angle);
    }
    return out;
}

// With a buffer bound, glVertexAttribPointer takes a byte offset into it in the guise of a
// pointer.
const void* at(std::size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

// A float attribute of `components` read from the bound buffer; divisor 1 reads it per instance.
void attribute(GLuint location, GLint components, std::size_t stride, std::size_t offset,
               GLuint divisor = 0) {
    glEnableVertexAttribArray(location);
    // Records the buffer bound to GL_ARRAY_BUFFER in the bound vertex array, so both must be bound
    // before this call.
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), at(offset));
    glVertexAttribDivisor(location, divisor);
}

// Four bytes of `type` (GL_BYTE, GL_UNSIGNED_BYTE) read as floats from -1..1 or 0..1. Always
// four: three-byte formats are not native to every driver (ANGLE converts them, for every upload).
void byteAttribute(GLuint location, GLenum type, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    // GL_TRUE is what scales to the unit range: an unsigned 255 is read as 1.0, and a signed 127
    // as 1.0 too.
    glVertexAttribPointer(location, 4, type, GL_TRUE, static_cast<GLsizei>(stride), at(offset));
}

// How the bound texture of `target` is sampled: smaller by `minify`, larger linearly, edges by `wrap`.
void sampling(GLenum target, GLint minify, GLint wrap) {
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
}

// Giving the buffer new storage each time, rather than writing into the old one, lets the driver
// go on reading last frame's data without making this frame wait. The buffer stays bound
// afterwards.
template <class T>
void stream(GLenum target, GLuint buffer, const std::vector<T>& data) {
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), GL_STREAM_DRAW);
}

std::string errorName(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM:
            return "an invalid enum";
        case GL_INVALID_VALUE:
            return "an invalid value";
        case GL_INVALID_OPERATION:
            return "an invalid operation";
        case GL_OUT_OF_MEMORY:
            return "out of memory";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "an incomplete framebuffer";
        default:
            return "error 0x" + hexDigits(e, 4);
    }
}

// Rows of the glyph texture for `rows` of an atlas `atlasHeight` tall: a power of two above them
// (at least kMinGlyphRows), never more than the atlas.
constexpr int kMinGlyphRows = 64;
int glyphTextureRows(int rows, int atlasHeight) {
    int height = kMinGlyphRows;
    while (height <= rows) height *= 2;
    return std::min(height, atlasHeight);
}

// glGetString gives null when it fails, for instance without a current context; create then
// reports the version as 'none'.
std::string glText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

}  // namespace

GlRenderer::Start::Start(ProgramStore* programs) {
    const DriverAllocations driverStarts;  // the driver's compiler starts here
    for (const shaders::Source* source :
         {&shaders::kParts, &shaders::kTerrain, &shaders::kShadow, &shaders::kSky, &shaders::kUi})
        programs_.emplace_back(*source, programs);
    // Sent to the driver now, not when its command buffer next fills: it compiles meanwhile.
    glFlush();
}

std::unique_ptr<GlRenderer> GlRenderer::create(Report report, std::string& error, ProgramStore* programs) {
    return create(Start(programs), std::move(report), error);
}

std::unique_ptr<GlRenderer> GlRenderer::create(Start start, Report report, std::string& error) {
    const DriverAllocations driverStarts;
    const std::string version = glText(GL_VERSION);
    if (version.rfind("OpenGL ES 3", 0) != 0) {
        error = "the GL context is '" + (version.empty() ? std::string("none") : version) +
                "', not OpenGL ES 3.0 or later";
        return nullptr;
    }
    // Asked in the order started: by the time the first is done, so are most of the others.
    std::vector<GlProgram> linked;
    for (PendingProgram& pending : start.programs_) {
        auto program = pending.finish(error);
        if (!program) return nullptr;
        linked.push_back(std::move(*program));
    }
    Programs built{std::move(linked[0]), std::move(linked[1]), std::move(linked[2]), std::move(linked[3]),
                   std::move(linked[4])};
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(report), std::move(built)));
}

GlRenderer::GlRenderer(Report report, Programs programs)
    : report_(std::move(report)), programs_(std::move(programs)) {
    device_ = glText(GL_RENDERER);
    // No error check here: in a browser it waits for the GPU process to finish everything sent
    // so far. An error raised now stays raised until the check after the first frame.
    createResources();
}

// The context must still be current here. The programs are deleted by their own destructors after
// this body has run.
GlRenderer::~GlRenderer() {
    const GLuint vaos[] = {partsVao_, terrainVao_, shadowVao_, skyVao_, uiVao_};
    const GLuint buffers[] = {partsBuffer_, terrainBuffer_, cornerBuffer_, shadowBuffer_, uiBuffer_};
    glDeleteVertexArrays(5, vaos);
    glDeleteBuffers(5, buffers);
    const GLuint textures[] = {textures_, glyphs_};
    glDeleteTextures(2, textures);
}

void GlRenderer::createResources() {
    createVertexArrays();
    createTextures();
}

void GlRenderer::createVertexArrays() {
    glGenVertexArrays(1, &partsVao_);
    glGenBuffers(1, &partsBuffer_);
    glBindVertexArray(partsVao_);
    glBindBuffer(GL_ARRAY_BUFFER, partsBuffer_);
    attribute(0, 3, sizeof(PartVertex), offsetof(PartVertex, position));
    byteAttribute(1, GL_BYTE, sizeof(PartVertex), offsetof(PartVertex, normal));
    byteAttribute(2, GL_UNSIGNED_BYTE, sizeof(PartVertex), offsetof(PartVertex, colorLayer));
    attribute(3, 2, sizeof(PartVertex), offsetof(PartVertex, uv));

    glGenVertexArrays(1, &terrainVao_);
    glGenBuffers(1, &terrainBuffer_);
    glBindVertexArray(terrainVao_);
    glBindBuffer(GL_ARRAY_BUFFER, terrainBuffer_);
    attribute(0, 3, sizeof(TerrainVertex), offsetof(TerrainVertex, position));
    byteAttribute(1, GL_BYTE, sizeof(TerrainVertex), offsetof(TerrainVertex, normal));
    byteAttribute(2, GL_UNSIGNED_BYTE, sizeof(TerrainVertex), offsetof(TerrainVertex, color));

    glGenVertexArrays(1, &shadowVao_);
    glGenBuffers(1, &cornerBuffer_);
    glGenBuffers(1, &shadowBuffer_);
    glBindVertexArray(shadowVao_);
    const std::array<float, 2 * kShadowCorners> corners = shadowOutline();
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners.data(), GL_STATIC_DRAW);
    attribute(0, 2, 2 * sizeof(float), 0);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuffer_);
    attribute(1, 4, sizeof(BlobShadow), offsetof(BlobShadow, centreRadius), 1);
    attribute(2, 4, sizeof(BlobShadow), offsetof(BlobShadow, normalStrength), 1);
    attribute(3, 4, sizeof(BlobShadow), offsetof(BlobShadow, acrossDepth), 1);

    glGenVertexArrays(1, &skyVao_);

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiBuffer_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    attribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
    attribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, local));
    attribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color));
    attribute(3, 4, sizeof(UiVertex), offsetof(UiVertex, shape));
    attribute(4, 1, sizeof(UiVertex), offsetof(UiVertex, kind));
    glBindVertexArray(0);
}

void GlRenderer::createTextures() {
    makeTextureArray(kTextureLayerStep);

    glGenTextures(1, &glyphs_);
    glBindTexture(GL_TEXTURE_2D, glyphs_);
    sampling(GL_TEXTURE_2D, GL_LINEAR, GL_CLAMP_TO_EDGE);
}

void GlRenderer::makeTextureArray(int layers) {
    // Only the layers in use, in steps (TextureLayers.h): the driver holds every layer from the start.
    const int capacity = std::min(kTextureLayerCount,
                                  (layers + kTextureLayerStep - 1) / kTextureLayerStep * kTextureLayerStep);
    if (textures_) glDeleteTextures(1, &textures_);
    glGenTextures(1, &textures_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, textures_);
    glTexStorage3D(GL_TEXTURE_2D_ARRAY, kTextureLevels, GL_RGBA8, kTextureLayerSize, kTextureLayerSize,
                   capacity);
    textureCapacity_ = capacity;
    sampling(GL_TEXTURE_2D_ARRAY, GL_LINEAR_MIPMAP_LINEAR, GL_REPEAT);
    uploadLayer(0, std::vector<std::uint8_t>(
                       static_cast<std::size_t>(kTextureLayerSize) * kTextureLayerSize * 4, 255));
    for (std::size_t layer = 1; layer < layerTextures_.size(); ++layer)
        if (layerTextures_[layer]) fillLayer(static_cast<int>(layer), *layerTextures_[layer]);
}

void GlRenderer::uploadTextures(const RenderFrame& frame) {
    if (frame.uploads.empty()) return;
    int needed = 0;
    for (const TextureUpload& upload : frame.uploads) needed = std::max(needed, upload.layer + 1);
    // A larger array takes the layers filled before with it.
    if (needed > textureCapacity_) makeTextureArray(needed);
    glBindTexture(GL_TEXTURE_2D_ARRAY, textures_);
    for (const TextureUpload& upload : frame.uploads) {
        if (upload.layer <= 0 || upload.layer >= textureCapacity_ || !upload.texture) continue;
        if (!fillLayer(upload.layer, *upload.texture)) continue;
        if (layerTextures_.size() <= static_cast<std::size_t>(upload.layer))
            layerTextures_.resize(static_cast<std::size_t>(upload.layer) + 1);
        layerTextures_[static_cast<std::size_t>(upload.layer)] = upload.texture;
    }
}

bool GlRenderer::fillLayer(int layer, const Texture& texture) {
    const int size = texture.recipe.size;
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    const std::vector<std::uint8_t> resampled = size == kTextureLayerSize
                                                    ? std::vector<std::uint8_t>()
                                                    : resampleSquare(pixels, size, kTextureLayerSize);
    const std::vector<std::uint8_t>& data = resampled.empty() ? pixels : resampled;
    if (data.size() < static_cast<std::size_t>(kTextureLayerSize) * kTextureLayerSize * 4) {
        reportOnce("texture " + texture.id + " has fewer pixels than its size; it is drawn white");
        return false;
    }
    uploadLayer(layer, data);
    return true;
}

// Each level is halved from the one before, not from the full image: 64, 32, 16, 8, 4, 2, 1.
// `pixels` is taken by value because it is overwritten on the way down.
void GlRenderer::uploadLayer(int layer, std::vector<std::uint8_t> pixels) {
    int size = kTextureLayerSize;
    for (int level = 0; level < kTextureLevels; ++level) {
        if (level > 0) {
            pixels = halveSquare(pixels, size);
            size /= 2;
        }
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, layer, size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels.data());
    }
}

void GlRenderer::uploadGlyphs(const AtlasImage& atlas) {
    if (atlas.revision == glyphRevision_) return;
    glyphRevision_ = atlas.revision;
    glBindTexture(GL_TEXTURE_2D, glyphs_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const auto rows = static_cast<GLsizei>(
        std::min(atlas.pixels.size() / static_cast<std::size_t>(std::max(atlas.width, 1)),
                 static_cast<std::size_t>(atlas.height)));
    // The texture holds the rows in use and an empty one below them, rounded up to a power of two
    // (the driver keeps every row of a texture from the moment it is made): the atlas's uv times a
    // power of two is exact, so a glyph samples the same texels at any height. A taller texture is
    // made empty and gets every row again.
    const int height = glyphTextureRows(rows, atlas.height);
    if (atlas.width != glyphsWidth_ || height != glyphsHeight_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        glyphsWidth_ = atlas.width;
        glyphsHeight_ = height;
        glyphsScale_ = static_cast<float>(atlas.height) / static_cast<float>(height);
    }
    if (rows > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.width, rows, GL_RED, GL_UNSIGNED_BYTE,
                        atlas.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void GlRenderer::prepare() {
    // Three vertices at one point draw no pixel; the sky's band covers the one-pixel viewport,
    // which the next frame clears. A glyph image of one texel gives the UI's texture its format.
    TerrainMesh ground;
    ground.vertices.resize(3);
    ground.revision = terrainRevision_ + 1;
    const AtlasImage glyphs{.width = 1, .height = 1, .pixels = {0}, .revision = glyphRevision_ + 1};
    RenderFrame frame;
    frame.width = frame.height = 1;
    frame.view.hasCamera = true;
    frame.skyBottom = 0.0f;
    frame.partVertices.resize(3);
    frame.terrain = &ground;
    frame.terrainInSight.push_back({.first = 0, .count = 3});
    frame.shadows.resize(1);
    frame.ui.resize(3);
    frame.glyphs = &glyphs;
    draw(frame);
    glFinish();
    // As made: the first real frame uploads its terrain and glyphs, and is the first counted.
    terrainShown_ = nullptr;
    terrainRevision_ = 0;
    glyphRevision_ = 0;
    glyphsWidth_ = glyphsHeight_ = 0;
    glyphsScale_ = 1.0f;
    framesDrawn_ = 0;
}

void GlRenderer::draw(const RenderFrame& frame) {
    drawWorld(frame);
    drawUi(frame);
}

void GlRenderer::drawWorld(const RenderFrame& frame) {
    if (lost_) return;
    // The driver compiles its pipelines on first use and keeps them.
    const DriverAllocations driverCompiles;
    // In a browser glGetError waits for the GPU process to finish everything sent so far. Asked
    // before the frame sends anything, after the browser has shown the last one (which waited for
    // its drawing anyway), it has nothing left to wait for. Once a second: a fault is still told
    // within a second. Not before the first frame is drawn, which would wait for all the
    // start-up's work.
    if (framesDrawn_ % kFramesBetweenErrorChecks == 1) checkErrors();
    drawCalls_ = 0;
    vertices_ = 0;
    glBindVertexArray(0);
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
    glClearDepthf(1.0f);
    // The stencil is cleared too though nothing uses it: a depth buffer packed with a stencil
    // clears as one plain fill that way, not as a masked rewrite of every pixel.
    glClearStencil(0);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    uploadTextures(frame);
    if (frame.view.hasCamera) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // The view mirrors the game's left-handed world, so outward faces wind clockwise on screen.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        drawParts(frame);
        drawTerrain(frame);
        glDisable(GL_CULL_FACE);
        drawSky(frame);
        drawShadows(frame);
    }
    glBindVertexArray(0);
}

void GlRenderer::drawUi(const RenderFrame& frame) {
    if (lost_) return;
    const DriverAllocations driverCompiles;
    glViewport(0, 0, frame.width, frame.height);
    paintUi(frame);
    glBindVertexArray(0);
    ++framesDrawn_;
}

// Uniform values belong to a program, so each world program needs its own copy every frame. The
// program is left in use, which lets callers set further uniforms right after this call.
void GlRenderer::setWorldUniforms(GlProgram& program, const RenderFrame& frame) {
    const Lighting& light = frame.light;
    program.use();
    program.set("u_viewProjection", frame.view.viewProjection);
    program.set("u_eye", frame.view.eye);
    program.set("u_towardSun", light.towardSun);
    program.set("u_sunColor", light.sunColor);
    program.set("u_skyColor", light.skyColor);
    program.set("u_groundColor", light.groundColor);
    program.set("u_fogColor", light.fogColor);
    program.set("u_fog", Vec2{light.fogStart, light.fogEnd});
}

void GlRenderer::drawParts(const RenderFrame& frame) {
    if (frame.partVertices.empty()) return;
    stream(GL_ARRAY_BUFFER, partsBuffer_, frame.partVertices);
    GlProgram& program = programs_.parts;
    setWorldUniforms(program, frame);
    // Texture unit 0, matching the GL_TEXTURE0 made active below.
    program.set("u_textures", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, textures_);
    glBindVertexArray(partsVao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.partVertices.size()));
    counted(frame.partVertices.size());
}

void GlRenderer::drawTerrain(const RenderFrame& frame) {
    if (!frame.terrain || frame.terrain->vertices.empty()) return;
    // The pointer tells a different mesh and the revision a change within the same one. A moving
    // camera alters just the ranges drawn, so the whole mesh can stay in the buffer.
    if (frame.terrain != terrainShown_ || frame.terrain->revision != terrainRevision_) {
        terrainShown_ = frame.terrain;
        terrainRevision_ = frame.terrain->revision;
        glBindBuffer(GL_ARRAY_BUFFER, terrainBuffer_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(frame.terrain->vertices.size() * sizeof(TerrainVertex)),
                     frame.terrain->vertices.data(), GL_STATIC_DRAW);
    }
    setWorldUniforms(programs_.terrain, frame);
    glBindVertexArray(terrainVao_);
    for (const VertexRange& range : frame.terrainInSight) {
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(range.first), static_cast<GLsizei>(range.count));
        counted(range.count);
    }
}

void GlRenderer::drawSky(const RenderFrame& frame) {
    // Drawn after the opaque world at the far plane, so only what nothing covers is filled, and
    // only above the horizon: with multisampling every covered pixel still costs a depth test
    // of each of its samples.
    if (frame.skyBottom >= 1.0f) return;
    GlProgram& program = programs_.sky;
    setWorldUniforms(program, frame);
    program.set("u_inverseViewProjection", glm::inverse(frame.view.viewProjection));
    program.set("u_bottom", frame.skyBottom);
    // The cleared depth is 1.0, the far plane itself, so GL_LESS would reject the sky everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    counted(4);
}

void GlRenderer::drawShadows(const RenderFrame& frame) {
    if (frame.shadows.empty()) return;
    stream(GL_ARRAY_BUFFER, shadowBuffer_, frame.shadows);
    GlProgram& program = programs_.shadow;
    setWorldUniforms(program, frame);
    program.set("u_viewport", Vec2{static_cast<float>(frame.width), static_cast<float>(frame.height)});
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(shadowVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(kShadowCorners),
                          static_cast<GLsizei>(frame.shadows.size()));
    counted(kShadowCorners * frame.shadows.size());
}

void GlRenderer::paintUi(const RenderFrame& frame) {
    if (frame.ui.empty()) return;
    if (frame.glyphs) uploadGlyphs(*frame.glyphs);
    stream(GL_ARRAY_BUFFER, uiBuffer_, frame.ui);
    GlProgram& program = programs_.ui;
    program.use();
    program.set("u_uiSize", frame.uiSize);
    program.set("u_glyphs", 1);
    program.set("u_glyphsScale", glyphsScale_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphs_);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(uiVao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.ui.size()));
    counted(frame.ui.size());
}

void GlRenderer::counted(std::uint64_t vertices) {
    ++drawCalls_;
    vertices_ += vertices;
}

// glGetError hands out one recorded error per call, hence the loop until GL_NO_ERROR. draw calls
// this on its first frame and every 60th after it, so an error may stem from any frame since the
// last check.
void GlRenderer::checkErrors() {
    // A broken driver may raise without end; a handful of distinct errors says enough.
    for (int n = 0; n < 16; ++n) {
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) return;
        if (e == kContextLost) {
            // Stops every later draw at its first line.
            lost_ = true;
            reportOnce("the GL context was lost (the graphics driver was reset); nothing more can be drawn");
            return;
        }
        reportOnce("GL raised " + errorName(e) + " while drawing; the picture may be wrong");
    }
}

void GlRenderer::reportOnce(const std::string& line) {
    // The line is remembered even without a receiver; calling an empty std::function would throw.
    if (reported_.insert(line).second && report_) report_(line);
}

}  // namespace prowl

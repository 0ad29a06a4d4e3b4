/*
 * Turns a scene into one RenderFrame kept between calls, so the reference build() returns changes
 * under its holder at the next call. build() empties the last frame's lists, sets the light, has
 * buildWorld() fill in the world, and only then makes triangles of the placed parts and paints the
 * UI. Order matters within buildWorld() too: models are culled against the new view, and
 * castShadows() reads the casters gathered while they were placed. Without a camera the UI is
 * still painted.
 */
#include "platform/render/FrameBuilder.h"

#include <algorithm>

#include "platform/physics/Terrain.h"
#include "platform/render/CameraView.h"

namespace prowl {
namespace {

constexpr float kShadowDarkness = 0.45f;
constexpr float kShadowFadeHeight = 4.0f;  // world units above the ground where a shadow is gone
constexpr float kShadowSpread = 1.1f;      // a shadow reaches a little past what casts it
constexpr float kMinShadowRadius = 0.2f;

}  // namespace

Lighting lightingOf(const Sun* sun) {
    Lighting light;
    if (!sun) return light;
    const Vec3 along = sun->object().forward();
    // A forward of zero length has no direction to normalize, so the default one stays. The sign
    // flips because forward is the way the light travels.
    if (glm::length(along) > 0.0f) light.towardSun = -glm::normalize(along);
    light.sunColor = sun->color * std::max(sun->intensity, 0.0f);
    light.skyColor = sun->skyColor;
    light.groundColor = sun->groundColor;
    light.fogColor = sun->fogColor;
    light.fogStart = sun->fogStart;
    // Keeps the fog's end at least one unit past its start: a start of 50 with an end of 20 gives
    // 51.
    light.fogEnd = std::max(sun->fogEnd, sun->fogStart + 1.0f);
    return light;
}

FrameBuilder::FrameBuilder(DevLog& log, const FontFiles& fonts)
    : log_(log), atlas_(fonts, log), placer_(log), painter_(atlas_, log) {}

const RenderFrame& FrameBuilder::build(const Scene& scene, int width, int height, SafeInsets insets) {
    // A framebuffer may be 0 pixels high; at least 1 keeps the aspect ratio in buildWorld() from
    // dividing by zero.
    frame_.width = std::max(width, 1);
    frame_.height = std::max(height, 1);
    for (auto& batch : frame_.parts) batch.clear();
    frame_.shadows.clear();
    frame_.ui.clear();
    // buildWorld() can return before it reaches the terrain, so last frame's pointer must not
    // survive here.
    frame_.terrain = nullptr;
    frame_.terrainInSight.clear();
    counts_ = {};

    frame_.light = lightingOf(scene.findComponent<Sun>());
    frame_.clearColor = frame_.light.fogColor;
    buildWorld(scene);
    partTriangles_.write(frame_.parts, frame_.partVertices, frame_.view.eye);
    // Taken after the models are placed, so textures given a layer in this frame are uploaded with
    // it.
    frame_.uploads = layers_.takeUploads();

    const auto w = static_cast<float>(frame_.width), h = static_cast<float>(frame_.height);
    const UiScreen screen = UiScreen::ofPixels(w, h, insets);
    frame_.uiSize = screen.size;
    painter_.paint(scene, screen, screen.unitsPerPixel(h, w), frame_.ui);
    frame_.glyphs = &atlas_.image();
    return frame_;
}

void FrameBuilder::buildWorld(const Scene& scene) {
    const Camera* camera = drawingCamera(scene);
    if (!camera) {
        frame_.view = {};
        warnOnce("scene '" + scene.name() + "' has no camera switched on; only its UI is drawn");
        return;
    }
    frame_.view = viewOf(*camera, static_cast<float>(frame_.width) / static_cast<float>(frame_.height));
    frame_.skyBottom = skyBottomOf(frame_.view);
    const Sight sight(*camera, frame_.view, frame_.height);

    placer_.shadowCasters().clear();
    scene.each<ModelRenderer>([&](const ModelRenderer& renderer) {
        if (!renderer.model || !renderer.activeAndEnabled()) return;
        if (placer_.place(renderer, sight, layers_, frame_))
            ++counts_.modelsDrawn;
        else
            ++counts_.modelsCulled;
    });
    if (layers_.full())
        warnOnce("more textures than the texture array's layers; the newest are drawn untextured");

    // Shadows fall on the terrain; without one there is neither.
    if (const Terrain* terrain = scene.findComponent<Terrain>()) {
        showTerrain(*terrain, sight);
        castShadows(*terrain);
    }
}

void FrameBuilder::showTerrain(const Terrain& terrain, const Sight& sight) {
    frame_.terrain = &terrain_.meshOf(terrain);
    auto& ranges = frame_.terrainInSight;
    for (const TerrainChunk& chunk : frame_.terrain->chunks) {
        // A hidden chunk leaves a gap: with 600 vertices each, chunks 0 and 1 merge into {0,
        // 1200}, but if 1 is hidden, chunk 2 starts a new range at 1200.
        if (!sight.frustum().seesBox(chunk.low, chunk.high)) continue;
        // Chunks in sight that follow each other in the mesh draw as one range.
        if (!ranges.empty() && ranges.back().first + ranges.back().count == chunk.vertices.first)
            ranges.back().count += chunk.vertices.count;
        else
            ranges.push_back(chunk.vertices);
    }
}

void FrameBuilder::castShadows(const Terrain& terrain) {
    for (const ModelPlacer::Caster& c : placer_.shadowCasters()) {
        if (!terrain.contains(c.centre.x, c.centre.z)) continue;
        const float ground = terrain.heightAt(c.centre.x, c.centre.z);
        // Feet 1 unit up give 1 - 1/4 = 0.75 and a strength of 0.45 * 0.75 = 0.34; feet below the
        // ground clamp to full strength.
        const float fade = 1.0f - std::clamp((c.feet - ground) / kShadowFadeHeight, 0.0f, 1.0f);
        if (fade <= 0.0f) continue;
        // Taken per axis: a half extent of 0.1 spreads to 0.11 and is raised to 0.2.
        const Vec2 reach = glm::max(c.halfExtents * kShadowSpread, Vec2{kMinShadowRadius});
        frame_.shadows.push_back({Vec4{c.centre.x, ground, c.centre.z, reach.x},
                                  Vec4{terrain.normalAt(c.centre.x, c.centre.z), kShadowDarkness * fade},
                                  Vec4{c.right, reach.y}});
    }
}

// Remembers whole lines, so a scene with another name still gets its own warning.
void FrameBuilder::warnOnce(const std::string& line) {
    if (warned_.insert(line).second) log_.write(line);
}

}  // namespace prowl

#pragma once
// The renderer's GLSL ES 3.00 programs (the same sources serve WebGL2). Attribute locations are
// fixed in the sources; GlRenderer binds its buffers to them.
//   parts    the models' parts as triangles in the world: texture array, sun, sky light and fog
//   terrain  vertex colours with the same light
//   shadow   instanced soft ovals on the ground
//   sky      a band over the screen above the horizon: a gradient from the fog up to the sky
//   ui       rounded boxes, and glyphs and icons from the signed-distance atlas, in one pass

namespace prowl::shaders {

// Every vertex source is compiled after kVertexPrelude and every fragment source after
// kFragmentPrelude: the version, precisions, and the light and fog all world shaders share.
extern const char* const kVertexPrelude;
extern const char* const kFragmentPrelude;

struct Source {
    const char* name;
    const char* vertex;
    const char* fragment;
};

extern const Source kParts;
extern const Source kTerrain;
extern const Source kShadow;
extern const Source kSky;
extern const Source kUi;

}  // namespace prowl::shaders

/*
 * Holds the GLSL text that draws the world, the sky and the UI. Parts, terrain and shadows get
 * their light or fog at the vertices, so their fragment stages do little; the sky and the UI do
 * their shading per pixel. No source here carries a #version line, so none compiles without its
 * prelude, and each pair must agree on the names and types of its v_ variables.
 */
#include "platform/render/Shaders.h"

namespace prowl::shaders {

// The text starts right after the bracket because #version must come first in a shader. With fog
// from 60 to 220, a point 140 away gets (140 - 60) / 160 = 0.5; start and end must differ, as
// their difference divides. In lightAt a normal pointing up takes the sky's colour, a level one an
// even mix and one pointing down the ground's, and the max stops a face turned from the sun from
// losing light.
const char* const kVertexPrelude = R"(#version 300 es
precision highp float;
uniform vec3 u_towardSun;
uniform vec3 u_sunColor;
uniform vec3 u_skyColor;
uniform vec3 u_groundColor;
uniform vec3 u_fogColor;
uniform vec2 u_fog;  // start, end
uniform vec3 u_eye;

float fogAt(vec3 world) {
    return clamp((distance(world, u_eye) - u_fog.x) / (u_fog.y - u_fog.x), 0.0, 1.0);
}

// The light on a surface of normal n, as colour = albedo x light. Surfaces are flat or gently
// rounded low-poly shapes, so light and fog per vertex are what every pixel would get, at a
// fraction of the cost on a phone.
vec3 lightAt(vec3 n) {
    float sun = max(dot(n, u_towardSun), 0.0);
    vec3 ambient = mix(u_groundColor, u_skyColor, 0.5 + 0.5 * n.y);
    return ambient * 0.62 + u_sunColor * sun * 0.72;
}
)";

// GLSL ES 3.00 gives fragment shaders no default precision for floats or for sampler2DArray, so
// both are set here. u_fogColor is highp in both preludes, as a uniform shared by two stages must
// match.
const char* const kFragmentPrelude = R"(#version 300 es
precision highp float;
precision mediump sampler2DArray;
uniform vec3 u_fogColor;
)";

// The layer arrives as a byte over 255: layer 7 comes as about 0.02745, and scaling, adding a half
// and flooring give 7 again despite rounding. A triangle's corners must share one layer, since it
// is interpolated. Fog is mixed in after the texture, so that distant parts reach the plain fog
// colour.
const Source kParts = {"parts", R"(
layout(location = 0) in vec3 a_position;    // in the world
layout(location = 1) in vec4 a_normal;      // xyz: unit, to a byte's precision
layout(location = 2) in vec4 a_colorLayer;  // rgb: the colour; a: the texture's layer / 255
layout(location = 3) in vec2 a_uv;
uniform mat4 u_viewProjection;
out vec3 v_uvLayer;
out vec3 v_light;  // colour x light
out float v_fog;

void main() {
    v_light = lightAt(normalize(a_normal.xyz)) * a_colorLayer.rgb;
    v_fog = fogAt(a_position);
    v_uvLayer = vec3(a_uv, floor(a_colorLayer.a * 255.0 + 0.5));
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)",
                       R"(
uniform sampler2DArray u_textures;
in vec3 v_uvLayer;
in vec3 v_light;
in float v_fog;
out vec4 o_color;

void main() {
    o_color = vec4(mix(texture(u_textures, v_uvLayer).rgb * v_light, u_fogColor, v_fog), 1.0);
}
)"};

// With no texture to apply, the fog can be mixed in at the vertex too. At full fog a vertex has
// exactly the colour the sky's gradient has at the horizon.
const Source kTerrain = {"terrain", R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec3 a_color;
uniform mat4 u_viewProjection;
out vec3 v_color;

void main() {
    v_color = mix(a_color * lightAt(a_normal), u_fogColor, fogAt(a_position));
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)",
                         R"(
in vec3 v_color;
out vec4 o_color;

void main() {
    o_color = vec4(v_color, 1.0);
}
)"};

// The object's right axis is flattened into the ground's plane; if it runs along the normal,
// another axis in the plane stands in. For the slope, edges (100, 0, 0.001) and (0, 50, 0) in the
// window give the normal (-0.05, 0, 5000), so 0.00001 a pixel. A point at or behind the eye would
// spoil the division by w, so the slope then stays 0. The last line doubles the shift because clip
// depth spans -1..1, and multiplies by w because the divide follows.
const Source kShadow = {"shadow", R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_centreRadius;
layout(location = 2) in vec4 i_normalStrength;
layout(location = 3) in vec4 i_acrossDepth;
uniform mat4 u_viewProjection;
uniform vec2 u_viewport;  // pixels
out vec3 v_cornerStrength;  // xy: the corner, -1..1 of the blob; z: how dark its middle is

// A point of the world in the window: pixels across and up, and the depth buffer's 0..1.
vec3 windowAt(vec4 clip) {
    return vec3((clip.xy / clip.w * 0.5 + 0.5) * u_viewport, clip.z / clip.w * 0.5 + 0.5);
}

void main() {
    vec3 n = normalize(i_normalStrength.xyz);
    vec3 across = i_acrossDepth.xyz - n * dot(i_acrossDepth.xyz, n);
    across = length(across) > 1e-4 ? normalize(across) : normalize(cross(n, vec3(0.0, 0.0, 1.0)));
    vec3 along = cross(n, across);
    // Lifted a hair off the ground, and its depth pulled nearer (below) to stay in front of it.
    vec3 middle = i_centreRadius.xyz + n * 0.03;
    vec3 world = middle + across * (a_corner.x * i_centreRadius.w) + along * (a_corner.y * i_acrossDepth.w);
    v_cornerStrength = vec3(a_corner, i_normalStrength.w * (1.0 - fogAt(i_centreRadius.xyz)));
    gl_Position = u_viewProjection * vec4(world, 1.0);
    // Nearer by two pixels' worth of the blob's depth slope in the window and four steps of a
    // 24-bit depth buffer, worked out here per blob rather than by the driver per triangle (a
    // software driver builds a pipeline stage of its own for a polygon offset). The blob is flat,
    // so its depth is a plane in the window, whose slope three of its points give.
    vec4 c0 = u_viewProjection * vec4(middle, 1.0);
    vec4 c1 = u_viewProjection * vec4(middle + across * i_centreRadius.w, 1.0);
    vec4 c2 = u_viewProjection * vec4(middle + along * i_acrossDepth.w, 1.0);
    float slope = 0.0;
    if (min(c0.w, min(c1.w, c2.w)) > 1e-4) {
        vec3 w0 = windowAt(c0);
        vec3 plane = cross(windowAt(c1) - w0, windowAt(c2) - w0);
        slope = abs(plane.z) > 1e-20 ? max(abs(plane.x), abs(plane.y)) / abs(plane.z) : 0.0;
    }
    float nearer = 2.0 * slope + 4.0 / 16777215.0;
    gl_Position.z -= 2.0 * nearer * gl_Position.w;
}
)",
                        R"(
in vec3 v_cornerStrength;
out vec4 o_color;

void main() {
    o_color = vec4(0.05, 0.07, 0.12,
                   v_cornerStrength.z * (1.0 - smoothstep(0.25, 1.0, length(v_cornerStrength.xy))));
}
)"};

const Source kSky = {"sky", R"(
uniform mat4 u_inverseViewProjection;
uniform float u_bottom;
out vec3 v_ray;

void main() {
    // A band from u_bottom to the top of the screen, at the far plane. Points of the far plane
    // are linear in the screen, so the ray to each is interpolated exactly and the fragments
    // only normalise.
    vec2 corner = vec2((gl_VertexID & 1) == 1 ? 1.0 : -1.0, (gl_VertexID & 2) == 2 ? 1.0 : u_bottom);
    vec4 far = u_inverseViewProjection * vec4(corner, 1.0, 1.0);
    v_ray = far.xyz / far.w - u_eye;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)",
                     R"(
uniform vec3 u_towardSun;
uniform vec3 u_sunColor;
uniform vec3 u_skyColor;
in vec3 v_ray;
out vec4 o_color;

void main() {
    vec3 ray = normalize(v_ray);
    vec3 zenith = u_skyColor * 0.82;
    vec3 c = mix(u_fogColor, zenith, sqrt(clamp(ray.y, 0.0, 1.0)));
    float toSun = max(dot(ray, u_towardSun), 0.0);
    float glow = toSun * toSun;
    glow *= glow;
    glow *= glow;  // toSun^8, a wide halo; the disc is its 128th power
    float disc = glow * glow;
    disc *= disc;
    disc *= disc;
    disc *= disc;
    disc *= disc;
    c += u_sunColor * (0.9 * disc + 0.2 * glow);
    o_color = vec4(c, 1.0);
}
)"};

// The glyph texture may be shorter than the atlas: with 1024 rows against 256 the scale is 4, and
// v = 0.125 becomes 0.5, row 128 in both. A ring of width 4 turns d into abs(d + 2) - 2, which is
// negative only from the edge to 4 units inside. The rim is black under the ink, and dividing by a
// keeps the colour in straight alpha, with 1e-4 guarding empty pixels. fwidth keeps edges about a
// pixel soft at any scale.
const Source kUi = {"ui", R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_shape;
layout(location = 4) in float a_kind;
uniform vec2 u_uiSize;
uniform float u_glyphsScale;  // the atlas's height over the glyph texture's
out vec2 v_local;
out vec4 v_color;
out vec4 v_shape;
flat out int v_kind;

void main() {
    v_local = a_kind >= 0.5 ? vec2(a_local.x, a_local.y * u_glyphsScale) : a_local;
    v_color = a_color;
    v_shape = a_shape;
    v_kind = int(a_kind + 0.5);
    gl_Position = vec4(a_position.x / u_uiSize.x * 2.0 - 1.0, 1.0 - a_position.y / u_uiSize.y * 2.0, 0.0, 1.0);
}
)",
                    R"(
uniform sampler2D u_glyphs;
in vec2 v_local;
in vec4 v_color;
in vec4 v_shape;
flat in int v_kind;
out vec4 o_color;

// A rounded box's distance function: negative inside, in the units of its point.
float roundBox(vec2 p, vec2 halfSize, float r) {
    vec2 d = abs(p) - (halfSize - r);
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - r;
}

// Coverage of a shape edge at distance d, smoothed over about one pixel.
float cover(float d) { return clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0); }

void main() {
    if (v_kind >= 1) {
        // A glyph or an icon: a distance baked in the atlas, with a dark rim for glyphs over the world.
        float s = texture(u_glyphs, v_local).r;
        float w = max(fwidth(s), 1e-5);
        float ink = smoothstep(0.5 - w, 0.5 + w, s);
        float rim = smoothstep(0.5 - v_shape.x - w, 0.5 - v_shape.x + w, s) * v_shape.y;
        float a = ink + rim * (1.0 - ink);
        o_color = vec4(v_color.rgb * ink / max(a, 1e-4), a * v_color.a);
        return;
    }
    float d = roundBox(v_local, v_shape.xy, v_shape.z);
    if (v_shape.w > 0.0) d = abs(d + 0.5 * v_shape.w) - 0.5 * v_shape.w;
    o_color = vec4(v_color.rgb, v_color.a * cover(d));
}
)"};

}  // namespace prowl::shaders

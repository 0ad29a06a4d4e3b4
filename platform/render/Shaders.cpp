#include "platform/render/Shaders.h"

namespace prowl::shaders {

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

// The light on a surface of normal n at `world`, and its fog, as colour = albedo x scale + add.
// Surfaces are flat or gently rounded low-poly shapes, so light and fog per vertex are what every
// pixel would get, at a fraction of the cost on a phone.
struct Light {
    vec3 scale;
    vec3 add;
};
Light lightAt(vec3 n, vec3 world) {
    float sun = max(dot(n, u_towardSun), 0.0);
    vec3 ambient = mix(u_groundColor, u_skyColor, 0.5 + 0.5 * n.y);
    float fog = fogAt(world);
    return Light((ambient * 0.62 + u_sunColor * sun * 0.72) * (1.0 - fog), u_fogColor * fog);
}
)";

const char* const kFragmentPrelude = R"(#version 300 es
precision highp float;
precision mediump sampler2DArray;
)";

const Source kParts = {"parts", R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_faceNormal;
layout(location = 2) in vec3 a_smoothNormal;
layout(location = 3) in vec3 a_uvCap;  // uv, capsule half
layout(location = 4) in vec4 i_row0;
layout(location = 5) in vec4 i_row1;
layout(location = 6) in vec4 i_row2;
layout(location = 7) in vec4 i_normal0;
layout(location = 8) in vec4 i_normal1;
layout(location = 9) in vec4 i_normal2;
layout(location = 10) in vec4 i_sizeFlat;
layout(location = 11) in vec4 i_colorLayer;
uniform mat4 u_viewProjection;
uniform bool u_capsule;
out vec3 v_uvLayer;
out vec3 v_scale;
out vec3 v_add;

void main() {
    vec3 size = i_sizeFlat.xyz;
    vec3 scale = size;
    float lift = 0.0;
    if (u_capsule) {
        // Round ends: the sphere takes the cap's diameter and its halves move apart.
        float cap = min(min(size.x, size.z), size.y);
        scale = vec3(size.x, cap, size.z);
        lift = 0.5 * (size.y - cap) * a_uvCap.z;
    }
    vec4 at = vec4(a_position * scale + vec3(0.0, lift, 0.0), 1.0);
    vec3 world = vec3(dot(i_row0, at), dot(i_row1, at), dot(i_row2, at));
    vec3 local = mix(a_smoothNormal, a_faceNormal, i_sizeFlat.w) / scale;
    vec3 n = normalize(vec3(dot(i_normal0.xyz, local), dot(i_normal1.xyz, local), dot(i_normal2.xyz, local)));
    Light light = lightAt(n, world);
    v_scale = light.scale * i_colorLayer.rgb;
    v_add = light.add;
    v_uvLayer = vec3(a_uvCap.xy, i_colorLayer.w);
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)",
                            R"(
uniform sampler2DArray u_textures;
in vec3 v_uvLayer;
in vec3 v_scale;
in vec3 v_add;
out vec4 o_color;

void main() {
    o_color = vec4(texture(u_textures, v_uvLayer).rgb * v_scale + v_add, 1.0);
}
)"};

const Source kTerrain = {"terrain", R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec3 a_color;
uniform mat4 u_viewProjection;
out vec3 v_color;

void main() {
    Light light = lightAt(a_normal, a_position);
    v_color = a_color * light.scale + light.add;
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

const Source kShadow = {"shadow", R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_centreRadius;
layout(location = 2) in vec4 i_normalStrength;
layout(location = 3) in vec4 i_acrossDepth;
uniform mat4 u_viewProjection;
out vec2 v_corner;
out float v_strength;

void main() {
    vec3 n = normalize(i_normalStrength.xyz);
    vec3 across = i_acrossDepth.xyz - n * dot(i_acrossDepth.xyz, n);
    across = length(across) > 1e-4 ? normalize(across) : normalize(cross(n, vec3(0.0, 0.0, 1.0)));
    vec3 along = cross(n, across);
    // Lifted a hair off the ground, which the polygon offset then keeps in front.
    vec3 world = i_centreRadius.xyz + across * (a_corner.x * i_centreRadius.w) + along * (a_corner.y * i_acrossDepth.w) +
                 n * 0.03;
    v_corner = a_corner;
    v_strength = i_normalStrength.w * (1.0 - fogAt(i_centreRadius.xyz));
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)",
                             R"(
in vec2 v_corner;
in float v_strength;
out vec4 o_color;

void main() {
    o_color = vec4(0.05, 0.07, 0.12, v_strength * (1.0 - smoothstep(0.25, 1.0, length(v_corner))));
}
)"};

const Source kSky = {"sky", R"(
uniform mat4 u_inverseViewProjection;
out vec3 v_ray;

void main() {
    // One triangle that covers the screen, at the far plane. Points of the far plane are linear
    // in the screen, so the ray to each is interpolated exactly and the fragments only normalise.
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 far = u_inverseViewProjection * vec4(corner, 1.0, 1.0);
    v_ray = far.xyz / far.w - u_eye;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)",
                          R"(
uniform vec3 u_towardSun;
uniform vec3 u_sunColor;
uniform vec3 u_skyColor;
uniform vec3 u_fogColor;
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

const Source kUi = {"ui", R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_shape;
layout(location = 4) in float a_kind;
uniform vec2 u_uiSize;
out vec2 v_local;
out vec4 v_color;
out vec4 v_shape;
flat out int v_kind;

void main() {
    v_local = a_local;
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

// Distance functions: negative inside, in the units of their point.
float box(vec2 p, vec2 halfSize) {
    vec2 d = abs(p) - halfSize;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float roundBox(vec2 p, vec2 halfSize, float r) { return box(p, halfSize - r) - r; }
float segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}
float triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 q0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 q1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 q2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)), vec2(dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
// An arc of radius ra and half thickness rb around +y, opening to the angle whose sine and cosine are sc.
float arc(vec2 p, vec2 sc, float ra, float rb) {
    p.x = abs(p.x);
    return ((sc.y * p.x > sc.x * p.y) ? length(p - sc * ra) : abs(length(p) - ra)) - rb;
}
float star(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

float arrowRight(vec2 p) {
    return min(triangle(p, vec2(0.78, 0.0), vec2(0.08, 0.62), vec2(0.08, -0.62)), box(p - vec2(-0.3, 0.0), vec2(0.45, 0.16)));
}
float chevronUp(vec2 p) { return min(segment(p, vec2(-0.55, -0.25), vec2(0.0, 0.25)), segment(p, vec2(0.0, 0.25), vec2(0.55, -0.25))) - 0.12; }
float speaker(vec2 p) {
    float cone = min(triangle(p, vec2(-0.45, 0.24), vec2(-0.08, 0.62), vec2(-0.08, -0.62)),
                     triangle(p, vec2(-0.45, 0.24), vec2(-0.08, -0.62), vec2(-0.45, -0.24)));
    return min(box(p - vec2(-0.58, 0.0), vec2(0.16, 0.24)), cone);
}

// The icons of UiIcons.h, on -1..1 with y up.
float icon(int id, vec2 p) {
    if (id == 1) return min(roundBox(p - vec2(-0.32, 0.0), vec2(0.17, 0.62), 0.06), roundBox(p - vec2(0.32, 0.0), vec2(0.17, 0.62), 0.06));
    if (id == 2) return triangle(p, vec2(-0.45, -0.65), vec2(0.7, 0.0), vec2(-0.45, 0.65)) - 0.04;
    if (id == 3) {
        const float g0 = 0.35, g1 = 1.22;  // the gap, radians from +x
        float a = atan(p.y, p.x);
        float ring = abs(length(p) - 0.55) - 0.11;
        if (a > g0 && a < g1) ring = min(length(p - 0.55 * vec2(cos(g1), sin(g1))), length(p - 0.55 * vec2(cos(g0), sin(g0)))) - 0.11;
        vec2 outward = vec2(cos(g0), sin(g0)), ahead = vec2(-sin(g0), cos(g0)), end = 0.55 * outward;
        return min(ring, triangle(p, end + outward * 0.3, end + ahead * 0.34, end - outward * 0.3));
    }
    if (id == 4) {
        float roof = triangle(p, vec2(-0.82, 0.05), vec2(0.0, 0.8), vec2(0.82, 0.05));
        float body = box(p - vec2(0.0, -0.38), vec2(0.52, 0.43));
        float door = box(p - vec2(0.0, -0.56), vec2(0.15, 0.26));
        return min(roof, max(body, -door));
    }
    if (id == 5) return min(triangle(p, vec2(-0.62, -0.62), vec2(0.32, 0.0), vec2(-0.62, 0.62)), box(p - vec2(0.5, 0.0), vec2(0.12, 0.62)));
    if (id == 6 || id == 7) {
        float s = speaker(p);
        if (id == 7) return min(s, min(segment(p, vec2(0.22, -0.25), vec2(0.72, 0.25)), segment(p, vec2(0.22, 0.25), vec2(0.72, -0.25))) - 0.08);
        vec2 q = vec2(p.y, p.x + 0.08);
        vec2 sc = vec2(0.766, 0.643);
        return min(s, min(arc(q, sc, 0.38, 0.065), arc(q, sc, 0.66, 0.065)));
    }
    if (id == 8) return arrowRight(vec2(-p.x, p.y));
    if (id == 9) return arrowRight(p);
    if (id == 10) return arrowRight(vec2(p.y, p.x));
    if (id == 11) return arrowRight(vec2(-p.y, p.x));
    if (id == 12) {
        float body = roundBox(p - vec2(0.0, -0.3), vec2(0.6, 0.45), 0.12);
        float shackle = min(arc(p - vec2(0.0, 0.2), vec2(1.0, 0.0), 0.36, 0.1),
                            min(segment(p, vec2(-0.36, 0.2), vec2(-0.36, -0.1)), segment(p, vec2(0.36, 0.2), vec2(0.36, -0.1))) - 0.1);
        float keyhole = min(length(p - vec2(0.0, -0.22)) - 0.12, box(p - vec2(0.0, -0.42), vec2(0.05, 0.16)));
        return min(max(body, -keyhole), shackle);
    }
    if (id == 13) return star(p, 0.9, 0.45) - 0.03;
    if (id == 14) return min(chevronUp(p - vec2(0.0, 0.28)), chevronUp(p - vec2(0.0, -0.28)));
    if (id == 15) {
        float pad = (length((p - vec2(0.0, -0.32)) / vec2(0.42, 0.34)) - 1.0) * 0.34;
        float toes = min(min(length(p - vec2(-0.58, 0.12)) - 0.17, length(p - vec2(-0.22, 0.5)) - 0.18),
                         min(length(p - vec2(0.22, 0.5)) - 0.18, length(p - vec2(0.58, 0.12)) - 0.17));
        return min(pad, toes);
    }
    if (id == 16) return min(segment(p, vec2(-0.55, -0.55), vec2(0.55, 0.55)), segment(p, vec2(-0.55, 0.55), vec2(0.55, -0.55))) - 0.12;
    if (id == 17) return min(segment(p, vec2(-0.6, 0.02), vec2(-0.18, -0.45)), segment(p, vec2(-0.18, -0.45), vec2(0.65, 0.5))) - 0.12;
    return 1.0;
}

// Coverage of a shape edge at distance d, smoothed over about one pixel.
float cover(float d) { return clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0); }

void main() {
    if (v_kind == 1) {
        float s = texture(u_glyphs, v_local).r;
        float w = max(fwidth(s), 1e-5);
        float ink = smoothstep(0.5 - w, 0.5 + w, s);
        float rim = smoothstep(0.5 - v_shape.x - w, 0.5 - v_shape.x + w, s) * v_shape.y;
        float a = ink + rim * (1.0 - ink);
        o_color = vec4(v_color.rgb * ink / max(a, 1e-4), a * v_color.a);
        return;
    }
    float d;
    if (v_kind == 2) {
        d = icon(int(v_shape.x + 0.5), vec2(v_local.x, -v_local.y));
    } else {
        d = roundBox(v_local, v_shape.xy, v_shape.z);
        if (v_shape.w > 0.0) d = abs(d + 0.5 * v_shape.w) - 0.5 * v_shape.w;
    }
    o_color = vec4(v_color.rgb, v_color.a * cover(d));
}
)"};

}  // namespace prowl::shaders

/*
 * Keeps the GLSL for the 3-D pass as plain strings. The model pair compiles in two ways: with
 * SCENERY it hands sunlight on separately so that the fragment shader can shadow it, without it a
 * unit's finished colour is only interpolated. The caster pair takes position and placement from
 * the same locations as the model shader, so the same vertex layout fits both. No string names a
 * GLSL version, so that must be put in front, along with SCENERY where wanted.
 */
#pragma once

/// The shaders of the 3-D pass. They are measured in software rendering, where every instruction
/// of a fragment shader counts, so all lighting is done for each vertex.
namespace zq::desktop::shaders {

// Fog goes by clip-space w: with a fogRange of 100 to 200, a w of 150 leaves clear at 0.5; the two
// ends must differ. A finish.y of 1 makes paint ignore light, finish.z lowers the written alpha
// but not the colour, so at 1 a premultiplied blend adds it to what lies behind. The shadow lookup
// is pushed off the surface by a few texels, or the surface would shadow itself.
inline constexpr const char* kModelVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
layout(location = 3) in vec4 finish;
layout(location = 4) in mat4x3 placed;
layout(location = 8) in vec4 tint;
layout(location = 9) in vec4 teamAndFlash;
uniform mat4 toClip;
uniform vec3 toSun, toEye, sun, sky, ground, fog;
uniform vec2 fogRange;
#ifdef SCENERY
uniform mat4 toShadowMap;
uniform float shadowTexel;
out vec3 shaded;
out vec3 sunlit;
out vec4 shadowAt;
#else
out vec4 lit;
#endif

void main() {
    vec3 world = placed * vec4(position, 1.0);
    vec3 n = normalize(mat3(placed) * normal);
    gl_Position = toClip * vec4(world, 1.0);

    vec3 paint = (color.rgb + teamAndFlash.rgb * finish.x) * tint.rgb;
    vec3 ambient = mix(ground, sky, n.y * 0.5 + 0.5) * (0.8 + 0.3 * max(dot(n, toEye), 0.0));
#ifndef SCENERY
    // Little light reaches a unit's feet, which sets it off from the ground.
    ambient *= clamp(0.78 + 0.5 * abs(world.y), 0.0, 1.03);
    // Seen from above, facets that turn from the eye darken, so each unit of a crowd keeps its
    // outline. Portraits, seen from the side, stay bright.
    float edge = clamp(0.85 - 1.3 * dot(n, toEye), 0.0, 0.7) * max(toEye.y, 0.0);
    paint *= 1.0 - edge * (1.0 - finish.y);
#endif
    float clear = 1.0 - clamp((gl_Position.w - fogRange.x) / (fogRange.y - fogRange.x), 0.0, 1.0);
    vec3 base = paint * mix(ambient, vec3(1.0), finish.y) + teamAndFlash.a;
    base = mix(fog, base, clear);
    vec3 direct = paint * sun * max(dot(n, toSun), 0.0) * (1.0 - finish.y) * clear;
#ifdef SCENERY
    shaded = base;
    sunlit = direct;
    shadowAt.xyz = (toShadowMap * vec4(world + (n * 1.5 + toSun) * shadowTexel, 1.0)).xyz * 0.5 + 0.5;
    shadowAt.w = world.y;
#else
    float alpha = color.a * tint.a;
    lit = vec4((base + direct) * alpha, alpha * (1.0 - finish.z));
#endif
})";

// Ground shadows are looked up by screen position, so they fade with height: full up to 0.25, gone
// from 0.5. Taking the smaller light of the two shadows keeps a spot under both from darkening
// twice.
inline constexpr const char* kModelFragment = R"(
out vec4 pixel;
#ifdef SCENERY
uniform highp sampler2DShadow shadowMap;
uniform sampler2D groundShadows;
uniform vec2 pixelSize;
in vec3 shaded;
in vec3 sunlit;
in vec4 shadowAt;
void main() {
    float onGround = clamp(2.0 - 4.0 * shadowAt.w, 0.0, 1.0);
    float covered = texture(groundShadows, gl_FragCoord.xy * pixelSize).r * onGround;
    pixel = vec4(shaded + sunlit * min(texture(shadowMap, shadowAt.xyz), 1.0 - covered), 1.0);
}
#else
in vec4 lit;
void main() { pixel = lit; }
#endif
)";

inline constexpr const char* kCasterVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 4) in mat4x3 placed;
uniform mat4 toClip;
void main() { gl_Position = toClip * vec4(placed * vec4(position, 1.0), 1.0); })";

inline constexpr const char* kCasterFragment = R"(
out vec4 pixel;
void main() { pixel = vec4(1.0); })";

// Needs no vertex data: vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), one triangle that
// covers the whole viewport.
inline constexpr const char* kBlurVertex = R"(
out vec2 at;
void main() {
    at = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0;
    gl_Position = vec4(at * 2.0 - 1.0, 0.0, 1.0);
})";

// Takes two samples along one line, so softening in both directions needs passes with different
// values of reach.
inline constexpr const char* kBlurFragment = R"(
uniform sampler2D source;
uniform vec2 reach;
in vec2 at;
out vec4 pixel;
void main() { pixel = (texture(source, at + reach) + texture(source, at - reach)) * 0.5; })";

inline constexpr const char* kStampVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform mat4 toClip;
out vec2 at;
out vec4 tint;
void main() {
    gl_Position = toClip * vec4(position, 1.0);
    at = uv;
    tint = color;
})";

inline constexpr const char* kStampFragment = R"(
uniform sampler2D sheet;
in vec2 at;
in vec4 tint;
out vec4 pixel;
void main() { pixel = texture(sheet, at) * tint; })";

}  // namespace zq::desktop::shaders

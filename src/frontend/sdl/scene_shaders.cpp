/*
 * Holds the GLSL sources for four vertex and fragment pairs: lit meshes, depth-only drawing,
 * particle puffs and a sky gradient. In each pair the vertex stage's outputs must match the
 * fragment stage's inputs in name and type, or the program won't link. The depth pair can fill the
 * shadow map that the lit pair samples, and the two agree only if both are given the same model
 * and light matrices. Lit and particle colours leave already multiplied by alpha, so blending must
 * use a source factor of one; multiplying by alpha again would darken soft edges. No string has a
 * #version line, so that must be put in front, followed by the ZF_ defines.
 */
#include "frontend/sdl/scene_shaders.h"

namespace frontend {

// The world position is worked out once and feeds lighting, shadow lookup and projection, so all
// three agree. Normals take their own matrix because a model scaled unevenly would tilt them off
// the surface; their length doesn't matter here, as the fragment stage normalises after
// interpolation. v_light stays undivided: the fragment stage divides by w and maps -1..1 to 0..1,
// so x = 0.5 with w = 1 reads the map at 0.75. Points outside the map at its sides or beyond its
// far end count as lit.
const char* const kLitVertexShader = R"GLSL(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_light;
void main() {
    vec4 world = u_model * vec4(a_pos, 1.0);
    v_world = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_light = u_lightViewProj * world;
    gl_Position = u_viewProj * world;
}
)GLSL";

// Soft, toy-like lighting: wrapped diffuse from the main light, a sky/ground hemisphere
// ambient, a faint rim and a small highlight; soft shadows from the main light's shadow map;
// point lights; then fog. What a scene does not use is left out by defines (ZF_SHADOWS,
// ZF_POINTS, ZF_FOG_LINEAR / ZF_FOG_EXP / ZF_FOG_EXP2): a software rasteriser runs every
// branch on every pixel, so a switch in a uniform would cost as much as the feature.
const char* const kLitFragmentShader = R"GLSL(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_light;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform float u_flash;
uniform vec3 u_cameraPos;
uniform vec3 u_lightDir;    // towards the light
uniform vec3 u_lightColor;  // times intensity
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
uniform int u_pointCount;
uniform vec4 u_pointPos[4];  // xyz, range
uniform vec3 u_pointColor[4];
uniform highp sampler2DShadow u_shadowMap;
uniform vec2 u_shadowTexel;
uniform vec3 u_fogColor;
uniform vec3 u_fogParams;  // start, end, density
layout(location = 0) out vec4 o_color;

float Shadow(vec3 n, vec3 l) {
#ifdef ZF_SHADOWS
    vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - max(dot(n, l), 0.0));
    float z = p.z - bias;
    // Two bilinear comparisons a texel and a half apart across the diagonal: eight texels,
    // softly weighted (each lookup costs a software rasteriser dearly on every pixel).
    vec2 t = u_shadowTexel * 0.75;
    float sum = texture(u_shadowMap, vec3(p.xy + vec2(-1.0, -0.6) * t, z)) +
                texture(u_shadowMap, vec3(p.xy + vec2(1.0, 0.6) * t, z));
    return sum * 0.5;
#else
    return 1.0;
#endif
}

void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 toCamera = u_cameraPos - v_world;
    vec3 v = normalize(toCamera);
    vec3 albedo = u_color.rgb;
    vec3 light = mix(u_groundAmbient, u_skyAmbient, n.y * 0.5 + 0.5);
    float wrap = dot(n, u_lightDir) * 0.5 + 0.5;
    float diffuse = wrap * wrap;
    float lit = Shadow(n, u_lightDir);
    light += u_lightColor * diffuse * mix(0.3, 0.72, lit);
    vec3 h = normalize(u_lightDir + v);
    float s = max(dot(n, h), 0.0);
    float s3 = s * s * s;
    float s6 = s3 * s3;
    float s12 = s6 * s6;
    float highlight = s12 * s12 * 0.18 * lit;  // the 24th power, without pow's log and exp
    light += u_lightColor * highlight / max(albedo, vec3(0.25));
#ifdef ZF_POINTS
    for (int i = 0; i < 4; ++i) {
        if (i >= u_pointCount) break;
        vec3 d = u_pointPos[i].xyz - v_world;
        float dist = length(d);
        float fall = clamp(1.0 - dist / max(u_pointPos[i].w, 1e-3), 0.0, 1.0);
        float pw = dot(n, d / max(dist, 1e-4)) * 0.5 + 0.5;
        light += u_pointColor[i] * pw * fall * fall;
    }
#endif
    float edge = 1.0 - max(dot(n, v), 0.0);
    float rim = edge * edge * edge * 0.22;
    vec3 color = albedo * light + rim * mix(u_skyAmbient, vec3(1.0), 0.5) + u_emission;
    // A soft shoulder instead of clipping: a bright scene's sunlit sand keeps its colour
    // rather than burning to white. The whole colour is scaled, so the hue stays.
    float peak = max(color.r, max(color.g, color.b));
    float over = max(peak - 0.72, 0.0);
    color *= (min(peak, 0.72) + over / (1.0 + over / 0.28)) / max(peak, 1e-4);
    color = mix(color, vec3(1.0), u_flash);
#if defined(ZF_FOG_LINEAR)
    float f = clamp((length(toCamera) - u_fogParams.x) / max(u_fogParams.y - u_fogParams.x, 1e-4),
                    0.0, 1.0);
    color = mix(color, u_fogColor, f);
#elif defined(ZF_FOG_EXP)
    color = mix(color, u_fogColor, 1.0 - exp(-u_fogParams.z * length(toCamera)));
#elif defined(ZF_FOG_EXP2)
    float fd = u_fogParams.z * length(toCamera);
    color = mix(color, u_fogColor, 1.0 - exp(-fd * fd));
#endif
    o_color = vec4(color * u_color.a, u_color.a);
}
)GLSL";

// Reads only location 0, so it can draw the lit meshes' vertex arrays unchanged. For shadows,
// u_viewProj here must be the matrix the lit program gets as u_lightViewProj. The lit side
// subtracts a bias from 0.0015 (facing the light) to 0.0045 (edge-on) before comparing, which
// keeps a surface from shadowing itself.
const char* const kDepthVertexShader = R"GLSL(
layout(location = 0) in vec3 a_pos;
uniform mat4 u_model;
uniform mat4 u_viewProj;
void main() { gl_Position = u_viewProj * u_model * vec4(a_pos, 1.0); }
)GLSL";

// Empty because the rasteriser writes depth by itself; with no colour output it suits a
// framebuffer that has only a depth attachment. OpenGL ES still needs a fragment stage to link.
const char* const kDepthFragmentShader = R"GLSL(
void main() {}
)GLSL";

// Each corner of a puff repeats its centre, size and colour and differs only in a_corner. Corners
// should reach -1 and 1, since the fragment stage fades to nothing at length 1. a_size is the full
// width: size 2 with corner (1, 0) moves one unit along u_right. u_right and u_up must be unit
// length, or puffs change size.
const char* const kParticleVertexShader = R"GLSL(
layout(location = 0) in vec3 a_centre;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in float a_size;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProj;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_corner;
out vec4 v_color;
void main() {
    v_corner = a_corner;
    v_color = a_color;
    vec3 p = a_centre + (u_right * a_corner.x + u_up * a_corner.y) * a_size * 0.5;
    gl_Position = u_viewProj * vec4(p, 1.0);
}
)GLSL";

// Soft round puffs, a little brighter in the middle.
const char* const kParticleFragmentShader = R"GLSL(
in vec2 v_corner;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() {
    float r = length(v_corner);
    float a = (1.0 - smoothstep(0.55, 1.0, r)) * v_color.a;
    vec3 c = mix(v_color.rgb, vec3(1.0), (1.0 - smoothstep(0.0, 0.5, r)) * 0.35);
    o_color = vec4(c * a, a);
}
)GLSL";

// Positions are already in clip space and no matrix is applied, so the gradient stays fixed to the
// view however the camera tilts. Depth comes out as exactly 1.0, so against a buffer cleared to
// 1.0 a "less" depth test would reject it; it needs "less or equal" or no test.
const char* const kSkyVertexShader = R"GLSL(
layout(location = 0) in vec2 a_pos;
out float v_y;
void main() {
    v_y = a_pos.y * 0.5 + 0.5;
    gl_Position = vec4(a_pos, 1.0, 1.0);  // on the far plane: behind everything drawn
}
)GLSL";

// v_y runs from 0 at the bottom edge to 1 at the top, so u_horizon is the colour of the bottom
// edge, not of the middle. smoothstep flattens both ends: a quarter of the way up, the mix holds
// about 16% of u_top, and halfway it holds 50%.
const char* const kSkyFragmentShader = R"GLSL(
in float v_y;
uniform vec3 u_top;
uniform vec3 u_horizon;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = vec4(mix(u_horizon, u_top, smoothstep(0.0, 1.0, v_y)), 1.0);
}
)GLSL";

}  // namespace frontend

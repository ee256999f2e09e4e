/*
 * Holds the GLSL of the interface quads: one vertex shader shared by three fragment shaders. The
 * vertex shader passes on the shape parameters, and the fragment shaders turn them into distances
 * and coverage, or sample a texture. The full fragment shader is compiled three times by
 * UiRenderer::Init, bare, with ZF_FILLS and with both defines, while plain shapes and textures
 * have shorter ones. The short ones repeat parts of the full one, so a change to shading, blur or
 * texture modes must be made in both. Their outputs all have colour multiplied by alpha, as the
 * blend function in Flush requires.
 */
#include "frontend/sdl/ui_shaders.h"

namespace frontend {

// Maps pixels to clip space with the origin at the bottom left and y up: on a screen 960 wide, x =
// 480 becomes 0 and x = 960 becomes 1. Only the local position and the colour are interpolated.
// The other outputs are flat, since the four vertices of a quad carry equal values, and this way
// mode, shape and flags reach the fragment shader exactly. Locations must match the attribute
// calls in UiRenderer::Init, and flat qualifiers must agree with the inputs of the fragment
// shaders.
const char* const kUiVertexShader = R"GLSL(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_info;   // mode, shape, flags, points
layout(location = 4) in vec4 a_half;   // half size in pixels, shape units per pixel
layout(location = 5) in vec4 a_shape;  // corner radius, thickness, angle (rad), blur (px)
layout(location = 6) in vec4 a_fill;   // method (-1 none), origin, clockwise, amount
uniform vec2 u_screen;
out vec2 v_local;
out vec4 v_color;
flat out vec4 v_info;
flat out vec4 v_half;
flat out vec4 v_shape;
flat out vec4 v_fill;
void main() {
    v_local = a_local;
    v_color = a_color;
    v_info = a_info;
    v_half = a_half;
    v_shape = a_shape;
    v_fill = a_fill;
    gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)GLSL";

// Computes a signed distance d, negative inside, and divides it by its screen gradient to get
// pixels. Coverage is 0.5 on the edge, full half a pixel inside and zero half a pixel outside.
// Mode 0 is a sprite, 1 a shadow, 2 a text mask, and higher a colour image. Shape numbers must
// follow SpriteShape. Without ZF_ICONS, shapes from 4 up get a huge distance and draw nothing.
// Tone darkens below 1 and mixes towards white above it: 1.2 adds 20 percent white. A button 80
// pixels high, at one unit per pixel, has a 6.4 pixel lip and sinks 4.8 when pressed.
const char* const kUiFragmentShader = R"GLSL(
in vec2 v_local;
in vec4 v_color;
flat in vec4 v_info;
flat in vec4 v_half;
flat in vec4 v_shape;
flat in vec4 v_fill;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;

const float PI = 3.14159265;

float dot2(vec2 v) { return dot(v, v); }
vec2 rot(vec2 p, float a) { float c = cos(a), s = sin(a); return vec2(c * p.x + s * p.y, -s * p.x + c * p.y); }
float sdBox(vec2 p, vec2 b) { vec2 d = abs(p) - b; return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0); }
float sdRoundBox(vec2 p, vec2 b, float r) { r = min(r, min(b.x, b.y)); return sdBox(p, b - vec2(r)) - r; }
float sdCircle(vec2 p, float r) { return length(p) - r; }
float sdEllipse(vec2 p, vec2 r) { float k = length(p / r); return (k - 1.0) * min(r.x, r.y); }
float sdSegment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}
float sdOrientedBox(vec2 p, vec2 a, vec2 b, float th) {
    float l = length(b - a);
    vec2 d = (b - a) / l;
    vec2 q = p - (a + b) * 0.5;
    q = vec2(d.x * q.x + d.y * q.y, -d.y * q.x + d.x * q.y);
    q = abs(q) - vec2(l, th) * 0.5;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
}
float sdTriangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                     vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
float sdPolygon(vec2 p, vec2 v[8], int n) {
    float d = dot2(p - v[0]);
    float s = 1.0;
    for (int i = 0, j = n - 1; i < n; j = i, i++) {
        vec2 e = v[j] - v[i];
        vec2 w = p - v[i];
        vec2 b = w - e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
        d = min(d, dot(b, b));
        bvec3 c = bvec3(p.y >= v[i].y, p.y < v[j].y, e.x * w.y > e.y * w.x);
        if (all(c) || all(not(c))) s *= -1.0;
    }
    return s * sqrt(d);
}
// An arc round the origin, centred on +y, half opening angle a, radius ra, half width rb.
float sdArc(vec2 p, float a, float ra, float rb) {
    vec2 sc = vec2(sin(a), cos(a));
    p.x = abs(p.x);
    return ((sc.y * p.x > sc.x * p.y) ? length(p - sc * ra) : abs(length(p) - ra)) - rb;
}
float sdStar(vec2 p, float r, int n, float m) {
    float an = PI / float(n);
    float en = PI / m;
    vec2 acs = vec2(cos(an), sin(an));
    vec2 ecs = vec2(cos(en), sin(en));
    float bn = mod(atan(p.x, p.y), 2.0 * an) - an;
    p = length(p) * vec2(cos(bn), abs(sin(bn)));
    p -= r * acs;
    p += ecs * clamp(-dot(p, ecs), 0.0, r * acs.y / ecs.y);
    return length(p) * sign(p.x);
}
float sdHeart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(dot2(p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    return sqrt(min(dot2(p - vec2(0.0, 1.0)), dot2(p - 0.5 * max(p.x + p.y, 0.0)))) *
           sign(p.x - p.y);
}
float sdVesica(vec2 p, float r, float d) {
    p = abs(p);
    float b = sqrt(r * r - d * d);
    return ((p.y - b) * d > p.x * b) ? length(p - vec2(0.0, b)) : length(p - vec2(-d, 0.0)) - r;
}
float opU(float a, float b) { return min(a, b); }
float opS(float a, float b) { return max(a, -b); }  // a minus b
// Darker rim, lighter inside: the soft bevel of "object" icons (coins, gems, chests).
float bevel(float d) { return mix(0.80, 1.04, smoothstep(0.0, 0.14, -d)); }

#ifdef ZF_ICONS
// Icons, in a -1..1 box (y up). `tone` darkens or lightens parts of the shape.
float icon(int shape, vec2 p, int points, float angle, inout float tone) {
    float d = 1e3;
    if (shape == 2) {  // Circle
        d = sdCircle(p, 1.0);
    } else if (shape == 4) {  // Star
        int n = clamp(points, 3, 16);
        vec2 q = p - vec2(0.0, n == 5 ? -0.09 : 0.0);
        d = sdStar(q, 0.98, n, float(n) * 0.55 + 0.6) - 0.04;
        tone = bevel(d) * (q.y > 0.0 ? 1.0 : 0.94);
    } else if (shape == 5) {  // Heart
        vec2 q = (p + vec2(0.0, 0.86)) / 1.72;
        d = sdHeart(q) * 1.72;
        tone = bevel(d);
        if (sdEllipse(rot(p - vec2(-0.42, 0.38), -0.6), vec2(0.17, 0.09)) < 0.0) tone = 1.35;
    } else if (shape == 6) {  // Coin
        float r = length(p);
        d = r - 1.0;
        tone = r > 0.86 ? 0.80 : (r > 0.72 ? 1.10 : 0.96);
        if (abs(r - 0.72) < 0.035) tone = 0.72;
        float s = sdStar(p - vec2(0.0, -0.05), 0.46, 5, 3.4) - 0.03;
        if (s < 0.0) tone = 1.18;
        if (sdEllipse(rot(p - vec2(-0.42, 0.45), -0.7), vec2(0.16, 0.07)) < 0.0) tone = 1.45;
    } else if (shape == 7) {  // Gem
        vec2 v[8] = vec2[8](vec2(-0.5, 0.72), vec2(0.5, 0.72), vec2(0.98, 0.2), vec2(0.0, -0.98),
                            vec2(-0.98, 0.2), vec2(0.0), vec2(0.0), vec2(0.0));
        d = sdPolygon(p, v, 5) - 0.03;
        if (p.y > 0.2) tone = abs(p.x) < 0.32 + (0.72 - p.y) * 0.35 ? 1.28 : 1.05;
        else tone = p.x < -0.02 ? 0.80 : (abs(p.x) < (p.y + 0.98) * 0.34 ? 1.0 : 0.90);
    } else if (shape == 8) {  // Arrow
        vec2 q = rot(p, angle);
        d = opU(sdRoundBox(q - vec2(-0.32, 0.0), vec2(0.5, 0.19), 0.08),
                sdTriangle(q, vec2(0.92, 0.0), vec2(0.08, 0.72), vec2(0.08, -0.72)) - 0.04);
    } else if (shape == 9) {  // Chevron
        vec2 q = rot(p, angle);
        d = opU(sdSegment(q, vec2(-0.28, 0.62), vec2(0.32, 0.0)),
                sdSegment(q, vec2(0.32, 0.0), vec2(-0.28, -0.62))) - 0.19;
    } else if (shape == 10) {  // Lock
        float body = sdRoundBox(p - vec2(0.0, -0.32), vec2(0.72, 0.58), 0.16);
        float shackle = opU(sdArc(p - vec2(0.0, 0.28), PI * 0.5, 0.42, 0.12),
                            sdBox(p - vec2(0.0, 0.14), vec2(0.54, 0.14)));
        shackle = opS(shackle, sdBox(p - vec2(0.0, 0.14), vec2(0.30, 0.16)));
        d = opU(body, shackle);
        tone = body < 0.0 ? bevel(body) : 0.86;
        float hole = opU(sdCircle(p - vec2(0.0, -0.22), 0.13),
                         sdTriangle(p, vec2(0.0, -0.25), vec2(0.11, -0.58), vec2(-0.11, -0.58)));
        if (hole < 0.0) tone = 0.55;
    } else if (shape == 11) {  // Gear
        int n = clamp(points, 4, 24);
        float sector = 2.0 * PI / float(n);
        float a = atan(p.y, p.x);
        float la = mod(a + sector * 0.5, sector) - sector * 0.5;
        vec2 q = length(p) * vec2(cos(la), sin(la));
        float tooth = sdRoundBox(q - vec2(0.82, 0.0), vec2(0.17, min(0.17, sector * 0.32)), 0.05);
        d = opS(opU(sdCircle(p, 0.72), tooth), sdCircle(p, 0.28));
    } else if (shape == 12) {  // Speaker
        vec2 v[8] = vec2[8](vec2(-0.82, 0.28), vec2(-0.42, 0.28), vec2(0.02, 0.68), vec2(0.02, -0.68),
                            vec2(-0.42, -0.28), vec2(-0.82, -0.28), vec2(0.0), vec2(0.0));
        d = sdPolygon(p, v, 6) - 0.05;
        vec2 q = rot(p - vec2(0.0, 0.0), PI * 0.5);
        d = opU(d, sdArc(q, PI * 0.27, 0.42, 0.075));
        d = opU(d, sdArc(q, PI * 0.27, 0.74, 0.075));
    } else if (shape == 13) {  // MusicNote
        float heads = opU(sdEllipse(rot(p - vec2(-0.42, -0.58), 0.35), vec2(0.29, 0.21)),
                          sdEllipse(rot(p - vec2(0.50, -0.42), 0.35), vec2(0.29, 0.21)));
        float stems = opU(sdBox(p - vec2(-0.19, 0.04), vec2(0.07, 0.62)),
                          sdBox(p - vec2(0.73, 0.2), vec2(0.07, 0.62)));
        float beam = sdOrientedBox(p, vec2(-0.26, 0.6), vec2(0.8, 0.76), 0.26);
        d = opU(heads, opU(stems, beam));
    } else if (shape == 14) {  // Vibration
        float phone = sdRoundBox(p, vec2(0.34, 0.64), 0.12);
        d = opS(phone, sdRoundBox(p - vec2(0.0, 0.04), vec2(0.22, 0.46), 0.03));
        d = opU(d, sdCircle(p - vec2(0.0, -0.54), 0.05));
        vec2 q = vec2(abs(p.x), p.y);
        float zig = opU(opU(sdSegment(q, vec2(0.56, 0.42), vec2(0.72, 0.2)),
                            sdSegment(q, vec2(0.72, 0.2), vec2(0.56, -0.02))),
                        opU(sdSegment(q, vec2(0.56, -0.02), vec2(0.72, -0.24)),
                            sdSegment(q, vec2(0.72, -0.24), vec2(0.56, -0.46))));
        d = opU(d, zig - 0.055);
    } else if (shape == 15) {  // Play
        d = sdTriangle(p, vec2(-0.5, 0.72), vec2(0.78, 0.0), vec2(-0.5, -0.72)) - 0.1;
    } else if (shape == 16) {  // Pause
        vec2 q = vec2(abs(p.x), p.y);
        d = sdRoundBox(q - vec2(0.36, 0.0), vec2(0.19, 0.72), 0.09);
    } else if (shape == 17) {  // Replay
        vec2 q = rot(p, PI * 0.5 + PI / 3.0 - PI);  // gap centred at 60 degrees
        d = sdArc(q, PI * 0.80, 0.62, 0.11);
        float e = PI / 3.0 - PI * 0.2;  // where the arc ends, at the gap's clockwise side
        vec2 c = 0.62 * vec2(cos(e), sin(e));
        vec2 t = vec2(-sin(e), cos(e));
        vec2 n = vec2(cos(e), sin(e));
        d = opU(d, sdTriangle(p, c + t * 0.38, c + n * 0.32 - t * 0.02, c - n * 0.32 - t * 0.02) - 0.03);
    } else if (shape == 18) {  // Plus
        d = opU(sdRoundBox(p, vec2(0.74, 0.21), 0.1), sdRoundBox(p, vec2(0.21, 0.74), 0.1));
    } else if (shape == 19) {  // Minus
        d = sdRoundBox(p, vec2(0.74, 0.21), 0.1);
    } else if (shape == 20) {  // Check
        d = opU(sdSegment(p, vec2(-0.62, 0.04), vec2(-0.18, -0.44)),
                sdSegment(p, vec2(-0.18, -0.44), vec2(0.66, 0.52))) - 0.16;
    } else if (shape == 21) {  // Cross
        d = opU(sdSegment(p, vec2(-0.56, -0.56), vec2(0.56, 0.56)),
                sdSegment(p, vec2(-0.56, 0.56), vec2(0.56, -0.56))) - 0.17;
    } else if (shape == 22) {  // Chest
        float body = sdRoundBox(p - vec2(0.0, -0.36), vec2(0.9, 0.5), 0.1);
        float lid = opU(sdRoundBox(p - vec2(0.0, 0.34), vec2(0.9, 0.36), 0.34),
                        sdBox(p - vec2(0.0, 0.14), vec2(0.9, 0.16)));
        d = opU(body, lid);
        tone = bevel(d) * (lid < 0.0 ? 1.08 : 0.96);
        if (abs(p.y - 0.0) < 0.045) tone = 0.62;
        if (abs(abs(p.x) - 0.56) < 0.085) tone *= 0.78;
        if (sdRoundBox(p - vec2(0.0, -0.06), vec2(0.17, 0.22), 0.06) < 0.0)
            tone = sdCircle(p - vec2(0.0, -0.04), 0.06) < 0.0 ? 0.6 : 1.36;
    } else if (shape == 23) {  // Hand: pointing up, a tutorial finger
        float finger = sdSegment(p, vec2(-0.08, 0.08), vec2(-0.08, 0.78)) - 0.17;
        float palm = sdRoundBox(p - vec2(0.12, -0.3), vec2(0.46, 0.4), 0.22);
        float knuckles = opU(sdCircle(p - vec2(0.22, 0.06), 0.15), sdCircle(p - vec2(0.46, -0.02), 0.14));
        float thumb = sdSegment(p, vec2(-0.3, -0.3), vec2(-0.58, -0.02)) - 0.14;
        float cuff = sdRoundBox(p - vec2(0.12, -0.84), vec2(0.36, 0.13), 0.04);
        d = opU(opU(finger, palm), opU(opU(knuckles, thumb), cuff));
        tone = cuff < 0.0 ? 0.78 : 1.0;
        if (abs(sdCircle(p - vec2(0.22, 0.06), 0.15)) < 0.025 && p.y < 0.06 + 0.1) tone = 0.82;
    } else if (shape == 24) {  // Exclamation
        float bar = sdTriangle(p, vec2(-0.2, 0.8), vec2(0.2, 0.8), vec2(0.0, -0.22)) - 0.09;
        d = opU(bar, sdCircle(p - vec2(0.0, -0.62), 0.17));
    } else if (shape == 25) {  // Question
        vec2 c = vec2(0.0, 0.3);
        float ca = PI / 3.0;  // the arc's middle, from +x
        float arc = sdArc(rot(p - c, -(PI * 0.5 - ca)), PI * 0.70, 0.4, 0.13);
        float ea = ca - PI * 0.70;
        vec2 e = c + 0.4 * vec2(cos(ea), sin(ea));
        float stem = sdSegment(p, e, vec2(0.0, -0.12)) - 0.13;
        stem = opU(stem, sdSegment(p, vec2(0.0, -0.12), vec2(0.0, -0.22)) - 0.13);
        d = opU(opU(arc, stem), sdCircle(p - vec2(0.0, -0.66), 0.16));
    } else if (shape == 26) {  // Shield
        float top = sdRoundBox(p - vec2(0.0, 0.42), vec2(0.78, 0.44), 0.14);
        float bottom = sdVesica(p - vec2(0.0, -0.02), 1.03, 0.25);
        d = max(opU(top, bottom), p.y - 0.86);
        tone = bevel(d) * (p.x < 0.0 ? 1.1 : 0.95);
    } else if (shape == 27) {  // Sword, pointing up right
        vec2 q = rot(p, -PI * 0.25) * 0.98;
        vec2 v[8] = vec2[8](vec2(-0.15, -0.32), vec2(0.15, -0.32), vec2(0.15, 0.78), vec2(0.0, 1.0),
                            vec2(-0.15, 0.78), vec2(0.0), vec2(0.0), vec2(0.0));
        float blade = sdPolygon(q, v, 5);
        float guard = sdRoundBox(q - vec2(0.0, -0.42), vec2(0.42, 0.08), 0.06);
        float grip = sdBox(q - vec2(0.0, -0.72), vec2(0.08, 0.24));
        float pommel = sdCircle(q - vec2(0.0, -1.0), 0.12);
        d = opU(opU(blade, guard), opU(grip, pommel));
        tone = blade < 0.0 ? (q.x < 0.0 ? 1.2 : 1.0) : 0.72;
    } else if (shape == 28) {  // Lightning
        vec2 v[8] = vec2[8](vec2(0.3, 0.98), vec2(-0.56, -0.06), vec2(-0.04, -0.06), vec2(-0.3, -0.98),
                            vec2(0.58, 0.14), vec2(0.06, 0.14), vec2(0.0), vec2(0.0));
        d = sdPolygon(p, v, 6) - 0.03;
        tone = bevel(d);
    } else if (shape == 29) {  // Crown
        vec2 v[8] = vec2[8](vec2(-0.82, -0.62), vec2(0.82, -0.62), vec2(0.86, 0.42), vec2(0.44, 0.02),
                            vec2(0.0, 0.6), vec2(-0.44, 0.02), vec2(-0.86, 0.42), vec2(0.0));
        d = sdPolygon(p, v, 7) - 0.04;
        d = opU(d, sdCircle(vec2(abs(p.x), p.y) - vec2(0.86, 0.52), 0.13));
        d = opU(d, sdCircle(p - vec2(0.0, 0.72), 0.13));
        tone = bevel(d) * (p.y < -0.34 ? 0.86 : 1.0);
        if (sdCircle(p - vec2(0.0, -0.1), 0.12) < 0.0) tone = 1.35;
    } else if (shape == 30) {  // Trophy
        float cup = opU(sdBox(p - vec2(0.0, 0.58), vec2(0.6, 0.24)),
                        max(sdCircle(p - vec2(0.0, 0.36), 0.6), p.y - 0.36));
        float handles = abs(length(vec2(abs(p.x), p.y) - vec2(0.6, 0.42)) - 0.24) - 0.075;
        handles = max(handles, 0.5 - abs(p.x));
        float stem = sdBox(p - vec2(0.0, -0.36), vec2(0.1, 0.22));
        float base = opU(sdRoundBox(p - vec2(0.0, -0.78), vec2(0.44, 0.14), 0.05),
                         sdBox(p - vec2(0.0, -0.6), vec2(0.26, 0.06)));
        d = opU(opU(cup, handles), opU(stem, base));
        tone = cup < 0.0 ? bevel(cup) * (p.x < -0.25 ? 1.18 : 1.0) : 0.86;
        if (sdStar(p - vec2(0.0, 0.42), 0.26, 5, 3.2) < 0.0) tone = 1.3;
    } else if (shape == 31) {  // Home
        float roof = sdTriangle(p, vec2(-0.94, 0.06), vec2(0.94, 0.06), vec2(0.0, 0.9)) - 0.05;
        float body = sdBox(p - vec2(0.0, -0.44), vec2(0.64, 0.5));
        float chimney = sdBox(p - vec2(0.52, 0.56), vec2(0.11, 0.22));
        d = opS(opU(opU(roof, body), chimney), sdRoundBox(p - vec2(0.0, -0.62), vec2(0.19, 0.33), 0.08));
    } else if (shape == 32) {  // Video
        float body = sdRoundBox(p - vec2(-0.22, 0.0), vec2(0.58, 0.46), 0.16);
        float lens = sdTriangle(p, vec2(0.26, 0.0), vec2(0.9, 0.42), vec2(0.9, -0.42)) - 0.06;
        d = opU(body, lens);
    } else if (shape == 33) {  // Paw
        float pad = sdEllipse(p - vec2(0.0, -0.42), vec2(0.5, 0.4));
        vec2 q = vec2(abs(p.x), p.y);
        float toes = opU(sdEllipse(rot(q - vec2(0.62, 0.14), 0.5), vec2(0.19, 0.24)),
                         sdEllipse(rot(q - vec2(0.24, 0.52), 0.15), vec2(0.2, 0.26)));
        d = opU(pad, toes);
    }
    return d;
}
#endif

void main() {
    int mode = int(v_info.x + 0.5);
    if (mode >= 2) {
        vec4 t = texture(u_texture, v_local);
        if (mode == 2) o_color = vec4(v_color.rgb, 1.0) * (v_color.a * t.r);
        else o_color = t * vec4(v_color.rgb * v_color.a, v_color.a);
        return;
    }
    int shape = int(v_info.y + 0.5);
    int flags = int(v_info.z + 0.5);
    int points = int(v_info.w + 0.5);
    vec2 half_ = v_half.xy * v_half.zw;  // half size in shape units
    vec2 q = v_local * v_half.zw;        // this fragment in shape units, from the centre
    float radius = v_shape.x;
    float thickness = v_shape.y;
    float tone = 1.0;
    float d;
    bool boxy = shape <= 1;
    if (shape == 0) {
        d = sdBox(q, half_);
    } else if (shape == 1) {
        float r = min(radius, min(half_.x, half_.y));
        d = sdRoundBox(q, half_, r);
        if ((flags & 2) != 0) {
            // A button: a glossy face over a darker lip that shows below it. Pressed, the
            // face sinks most of the way onto the lip.
            float px1 = v_half.w;  // one pixel in shape units
            float lip = clamp(half_.y * 0.16, 2.0 * px1, 7.0 * px1);
            float sink = (flags & 4) != 0 ? lip * 0.75 : 0.0;
            d = sdRoundBox(q + vec2(0.0, sink * 0.5), half_ - vec2(0.0, sink * 0.5), r);
            float bottom = -half_.y + lip - sink, top = half_.y - sink;
            vec2 faceCentre = vec2(0.0, (bottom + top) * 0.5);
            vec2 faceHalf = vec2(half_.x, (top - bottom) * 0.5);
            float face = sdRoundBox(q - faceCentre, faceHalf, r);
            float fy = clamp((q.y - bottom) / max(top - bottom, 1e-4), 0.0, 1.0);
            float wf = max(length(vec2(dFdx(face), dFdy(face))), 1e-5);
            float onFace = clamp(0.5 - face / wf, 0.0, 1.0);
            float glossBox = sdRoundBox(q - faceCentre - vec2(0.0, faceHalf.y * 0.56),
                                        vec2(max(faceHalf.x - r * 0.55 - 3.0 * v_half.z, 0.0), faceHalf.y * 0.34),
                                        r * 0.6);
            float gloss = (1.0 - smoothstep(-2.0 * px1, 2.0 * px1, glossBox)) * 0.2 * fy;
            tone = mix(0.72, mix(0.94, 1.07, fy), onFace) + gloss;
        }
    } else if (shape == 2) {  // Circle
        d = length(q / half_) - 1.0;
    } else if (shape == 3) {  // Ring
        float t = thickness > 0.0 ? thickness / min(half_.x, half_.y) : 0.25;
        d = abs(length(q / half_) - (1.0 - t * 0.5)) - t * 0.5;
        thickness = 0.0;
    } else {
#ifdef ZF_ICONS
        d = icon(shape, q / half_, points, v_shape.z, tone);
#else
        d = 1e3;  // icons are drawn by the program with ZF_ICONS
#endif
    }
    if (!boxy) {
        // Icons live in a -1..1 box, whatever the rectangle.
        vec2 p = q / half_;
        float unit = min(half_.x, half_.y);
        if ((flags & 1) != 0) {  // slashed: a bar across, with a gap cut round it
            float bar = sdSegment(p, vec2(-0.86, 0.86), vec2(0.86, -0.86));
            d = opU(opS(d, bar - 0.22), bar - 0.1);
        }
        if (thickness > 0.0) {
            float t = thickness / unit;
            d = abs(d + t * 0.5) - t * 0.5;
        }
        thickness = 0.0;
    }
    if (boxy && thickness > 0.0) d = abs(d + thickness * 0.5) - thickness * 0.5;

    float w = max(length(vec2(dFdx(d), dFdy(d))), 1e-6);
    float px = d / w;  // signed distance in screen pixels
    float cov;
    if (mode == 1) {
        float blur = max(v_shape.w, 0.5);
        cov = 1.0 - smoothstep(-blur, blur, px);
        tone = 1.0;
    } else {
        cov = clamp(0.5 - px, 0.0, 1.0);
    }

#ifdef ZF_FILLS
    // Filled images show part of the sprite.
    int method = int(v_fill.x + 0.5 * sign(v_fill.x));
    if (method >= 0) {
        int origin = int(v_fill.y + 0.5);
        float amount = v_fill.w;
        vec2 uv = v_local / max(v_half.xy, vec2(1e-4)) * 0.5 + 0.5;
        float cut;  // pixels past the fill edge
        if (method == 0) cut = origin == 1 ? (1.0 - amount - uv.x) * 2.0 * v_half.x
                                           : (uv.x - amount) * 2.0 * v_half.x;
        else if (method == 1) cut = origin == 2 ? (1.0 - amount - uv.y) * 2.0 * v_half.y
                                                : (uv.y - amount) * 2.0 * v_half.y;
        else {
            // Radial: the angle from the origin side, clockwise or not, as a fraction.
            float start = origin == 0 ? -0.5 * PI : (origin == 1 ? 0.0 : (origin == 2 ? 0.5 * PI : PI));
            vec2 l = v_local;
            float a = atan(l.y, l.x) - start;
            if (v_fill.z > 0.5) a = -a;
            a = mod(a, 2.0 * PI);
            cut = (a / (2.0 * PI) - amount) * 2.0 * PI * length(l);
            if (amount >= 1.0) cut = -1.0;
        }
        cov *= clamp(0.5 - cut, 0.0, 1.0);
    }
#endif
    if ((flags & 8) != 0 && mode == 0 && (flags & 2) == 0) {
        float vy = clamp(v_local.y / max(v_half.y, 1e-4) * 0.5 + 0.5, 0.0, 1.0);
        tone *= mix(0.93, 1.05, vy);
    }
    vec3 rgb = v_color.rgb * tone;
    if (tone > 1.0) rgb = mix(v_color.rgb, vec3(1.0), min(tone - 1.0, 1.0)) ;
    float a = v_color.a * cov;
    o_color = vec4(rgb * a, a);
}
)GLSL";

// Software rasterisers run every branch of a shader on every pixel (they mask, they do not
// jump), so the shapes that cover most of the screen get this short program of their own.
// It gives exactly what the full program gives for them.
const char* const kUiPlainFragmentShader = R"GLSL(
in vec2 v_local;
in vec4 v_color;
flat in vec4 v_info;
flat in vec4 v_half;
flat in vec4 v_shape;
layout(location = 0) out vec4 o_color;

float sdRoundBox(vec2 p, vec2 b, float r) {
    vec2 d = abs(p) - b + vec2(r);
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - r;
}

void main() {
    int shape = int(v_info.y + 0.5);
    int flags = int(v_info.z + 0.5);
    vec2 half_ = v_half.xy * v_half.zw;
    vec2 q = v_local * v_half.zw;
    float r = shape == 1 ? min(v_shape.x, min(half_.x, half_.y)) : 0.0;
    float d = shape == 2 ? length(q / half_) - 1.0 : sdRoundBox(q, half_, r);
    float px = d / max(length(vec2(dFdx(d), dFdy(d))), 1e-6);
    float tone = 1.0;
    float cov;
    if (int(v_info.x + 0.5) == 1) {  // a shadow
        float blur = max(v_shape.w, 0.5);
        cov = 1.0 - smoothstep(-blur, blur, px);
    } else {
        cov = clamp(0.5 - px, 0.0, 1.0);
        if ((flags & 8) != 0) {
            float vy = clamp(v_local.y / max(v_half.y, 1e-4) * 0.5 + 0.5, 0.0, 1.0);
            tone = mix(0.93, 1.05, vy);
        }
    }
    vec3 rgb = tone > 1.0 ? mix(v_color.rgb, vec3(1.0), min(tone - 1.0, 1.0)) : v_color.rgb * tone;
    float a = v_color.a * cov;
    o_color = vec4(rgb * a, a);
}
)GLSL";

const char* const kUiTextureFragmentShader = R"GLSL(
in vec2 v_local;
in vec4 v_color;
flat in vec4 v_info;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_local);
    if (int(v_info.x + 0.5) == 2) o_color = vec4(v_color.rgb, 1.0) * (v_color.a * t.r);
    else o_color = t * vec4(v_color.rgb * v_color.a, v_color.a);
}
)GLSL";

}  // namespace frontend

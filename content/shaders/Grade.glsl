// The bar's full-screen passes. Pass 0 grades the camera image: a glow on bright parts, smoke
// drifting over the lower half, saturation, tint and a vignette. Pass 2 is the same grading with the
// drunken swim and double image and the blocky pixels: the bar switches to it only while those are
// on, because a software rasteriser pays for every branch of a shader whether taken or not. Pass 1
// inks the edges where both the depth and the colour change, so the clear parts of flat pictures
// leave no outline. Pass 3 is pass 0 and pass 1 in one read of the image, for the sober bar at the
// highest quality. The edges come from the scene's own depth: a jump in it is a silhouette, a bend
// in it (depth is affine across a flat face, so its second difference is zero there) is a crease.
// Few taps and little maths each: a software rasteriser on two cores runs them every frame at 720
// lines.

vec3 Graded(vec3 c, vec2 uv, vec2 screenUv, float time, vec3 tint, float saturation, float bloom, float smoke) {
    // Bright parts spill over: lamps, flames and glows lift without a blur's taps.
    vec3 bright = max(c - vec3(0.5), vec3(0.0));
    c += bright * bright * (bloom * 2.4);
    float w = sin(uv.x * 7.0 + time * 0.35 + sin(uv.y * 5.0 - time * 0.2) * 1.7);
    float low = 1.0 - smoothstep(0.15, 0.8, uv.y);
    c = mix(c, vec3(0.42, 0.36, 0.44), smoke * low * (0.12 + 0.1 * w));
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(grey), c, saturation) * tint;
    vec2 v = screenUv - 0.5;
    return c * (1.0 - 0.55 * dot(v, v));
}

// How much pixel p is an edge, from the window depth there and around it and the colour change
// `dc`. The inverse of the distance is affine in window depth, so each costs one multiply-add. The
// depth sampler is highp: OpenGL ES reads a default-precision one at half precision, and the
// second difference of a flat face then turns into dashes.
float Edge(highp sampler2D depthTex, ivec2 p, ivec2 top, vec3 dc, vec2 range) {
    ivec2 pr = ivec2(min(p.x + 1, top.x), p.y), pl = ivec2(max(p.x - 1, 0), p.y);
    ivec2 pu = ivec2(p.x, min(p.y + 1, top.y)), pd = ivec2(p.x, max(p.y - 1, 0));
    float d = texelFetch(depthTex, p, 0).r;
    float dr = texelFetch(depthTex, pr, 0).r, dl = texelFetch(depthTex, pl, 0).r;
    float du = texelFetch(depthTex, pu, 0).r, dd = texelFetch(depthTex, pd, 0).r;
    float k = (range.y - range.x) / (range.x * range.y);
    float near = 1.0 / range.x;
    float inv = near - d * k;
    // Relative jumps of the distance to the right and upper neighbours: silhouettes.
    float gap = abs(1.0 - inv / (near - dr * k)) + abs(1.0 - inv / (near - du * k));
    // The change of the relative slope from one pixel to the next: creases.
    float bend = (abs(dl + dr - 2.0 * d) + abs(dd + du - 2.0 * d)) * k / inv;
    float far = 1.0 / (inv * range.y);  // distance over the far plane
    float edge = clamp(smoothstep(0.0015, 0.005, bend) + smoothstep(0.08, 0.3, gap), 0.0, 1.0);
    return edge * smoothstep(0.04, 0.15, dc.r + dc.g + dc.b) * (1.0 - smoothstep(0.7, 1.0, far));
}

// Pixel p of the image in `c`, and how much the colour changes towards its right and upper
// neighbours. The image's alpha is how much of the pixel no blended picture covers (the Fam, text):
// those write no depth, so the edges behind them are not theirs to ink.
vec3 ColourChange(sampler2D image, ivec2 p, ivec2 top, out vec4 c) {
    c = texelFetch(image, p, 0);
    vec3 cr = texelFetch(image, ivec2(min(p.x + 1, top.x), p.y), 0).rgb;
    vec3 cu = texelFetch(image, ivec2(p.x, min(p.y + 1, top.y)), 0).rgb;
    return abs(c.rgb - cr) + abs(c.rgb - cu);
}

vec3 Inked(vec3 c, float edge) {
    return mix(c, c * vec3(0.18, 0.1, 0.16), edge * 0.85);
}

#pass 0
#blend opaque
#vertex
#include "UvVertex"
#fragment
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform float _Time;
uniform vec4 _Tint;
uniform float _Saturation;
uniform float _Bloom;
uniform float _Smoke;
uniform float _CoverNext;
out vec4 fragColor;
void main() {
    // The pixel itself, unfiltered: the cheapest read there is. Its cover goes on to the ink pass
    // when one follows; the window gets an opaque picture.
    vec4 c = texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0);
    fragColor = vec4(Graded(c.rgb, v_uv, v_uv, _Time, _Tint.rgb, _Saturation, _Bloom, _Smoke),
                     mix(1.0, c.a, _CoverNext));
}

#pass 1
#blend opaque
#vertex
#include "UvVertex"
#fragment
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform highp sampler2D _Depth;
uniform vec2 _DepthRange;
uniform vec2 _ScreenSize;
out vec4 fragColor;

void main() {
    // Whole pixels of images the size of the screen: unfiltered reads are the cheap ones.
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 top = ivec2(max(_ScreenSize, vec2(1.0))) - 1;
    vec4 c;
    vec3 dc = ColourChange(_MainTex, p, top, c);
    fragColor = vec4(Inked(c.rgb, Edge(_Depth, p, top, dc, _DepthRange) * c.a), 1.0);
}

#pass 2
#blend opaque
#vertex
#include "UvVertex"
#fragment
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec2 _ScreenSize;
uniform float _Time;
uniform vec4 _Tint;
uniform float _Saturation;
uniform float _Bloom;
uniform float _Smoke;
uniform float _Blocks;
uniform float _Drunk;
uniform float _CoverNext;
out vec4 fragColor;
void main() {
    vec2 cell = (2.0 + 10.0 * _Blocks) / max(_ScreenSize, vec2(1.0));
    vec2 uv = _Blocks > 0.0 ? (floor(v_uv / cell) + 0.5) * cell : v_uv;
    uv += _Drunk * 0.012 * vec2(sin(uv.y * 9.0 + _Time * 1.7), cos(uv.x * 7.0 + _Time * 1.3));
    vec2 ghost = _Drunk * vec2(0.012 * sin(_Time * 0.9), 0.006 * cos(_Time * 1.1));
    vec4 here = texture(_MainTex, uv);
    vec3 c = mix(here.rgb, texture(_MainTex, uv + ghost).rgb, 0.45 * _Drunk);
    fragColor = vec4(Graded(c, uv, v_uv, _Time, _Tint.rgb, _Saturation, _Bloom, _Smoke),
                     mix(1.0, here.a, _CoverNext));
}

#pass 3
#blend opaque
#vertex
#include "UvVertex"
#fragment
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform highp sampler2D _Depth;
uniform vec2 _DepthRange;
uniform vec2 _ScreenSize;
uniform float _Time;
uniform vec4 _Tint;
uniform float _Saturation;
uniform float _Bloom;
uniform float _Smoke;
out vec4 fragColor;

void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 top = ivec2(max(_ScreenSize, vec2(1.0))) - 1;
    vec4 c;
    // The colour change is taken before grading; the ink then darkens the graded pixel as pass 1 does.
    vec3 dc = ColourChange(_MainTex, p, top, c);
    vec3 g = Graded(c.rgb, v_uv, v_uv, _Time, _Tint.rgb, _Saturation, _Bloom, _Smoke);
    fragColor = vec4(Inked(g, Edge(_Depth, p, top, dc, _DepthRange) * c.a), 1.0);
}

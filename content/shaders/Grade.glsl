// The bar's two full-screen passes. Pass 0 grades the camera image: drunken swim, a cheap four-tap
// bloom, smoke drifting over the lower half, blocky pixels on the fourth level, then saturation and
// tint. Pass 1 inks the edges found in the depth-and-normals image. Few taps each: the software
// rasteriser of a two-core machine runs both every frame at 720 lines.
#pass 0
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
out vec4 fragColor;

float Hash(vec2 p) {
    return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453);
}

float Wisp(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = Hash(i), b = Hash(i + vec2(1.0, 0.0));
    float c = Hash(i + vec2(0.0, 1.0)), d = Hash(i + vec2(1.0, 1.0));
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

void main() {
    vec2 uv = v_uv;
    vec2 px = 1.0 / max(_ScreenSize, vec2(1.0));
    if (_Blocks > 0.0) {
        vec2 cell = px * (2.0 + 10.0 * _Blocks);
        uv = (floor(uv / cell) + 0.5) * cell;
    }
    if (_Drunk > 0.0) {
        float t = _Time;
        uv += _Drunk * 0.012 * vec2(sin(uv.y * 9.0 + t * 1.7), cos(uv.x * 7.0 + t * 1.3));
    }
    vec3 c = texture(_MainTex, uv).rgb;
    if (_Drunk > 0.0) {
        vec2 ghost = _Drunk * vec2(0.012 * sin(_Time * 0.9), 0.006 * cos(_Time * 1.1));
        c = mix(c, texture(_MainTex, uv + ghost).rgb, 0.45 * _Drunk);
    }
    if (_Bloom > 0.0) {
        vec2 r = px * 6.0;
        vec3 s = texture(_MainTex, uv + vec2(r.x, r.y)).rgb + texture(_MainTex, uv + vec2(-r.x, r.y)).rgb +
                 texture(_MainTex, uv + vec2(r.x, -r.y)).rgb + texture(_MainTex, uv + vec2(-r.x, -r.y)).rgb;
        vec3 bright = max(s * 0.25 - vec3(0.45), vec3(0.0));
        c += bright * _Bloom * 1.6;
    }
    if (_Smoke > 0.0) {
        vec2 p = vec2(uv.x * 5.0 + _Time * 0.05, uv.y * 3.0 - _Time * 0.03);
        float w = Wisp(p) * 0.6 + Wisp(p * 2.3 + 3.1) * 0.4;
        float low = 1.0 - smoothstep(0.2, 0.85, uv.y);
        c = mix(c, vec3(0.42, 0.36, 0.44), _Smoke * 0.28 * w * low);
    }
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(grey), c, _Saturation);
    c *= _Tint.rgb;
    vec2 v = v_uv - 0.5;
    c *= 1.0 - 0.55 * dot(v, v);
    fragColor = vec4(c, 1.0);
}

#pass 1
#blend opaque
#vertex
#include "UvVertex"
#fragment
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform sampler2D _DepthNormals;
uniform vec2 _ScreenSize;
out vec4 fragColor;
void main() {
    vec2 px = 1.0 / max(_ScreenSize, vec2(1.0));
    vec3 c = texture(_MainTex, v_uv).rgb;
    vec4 m = texture(_DepthNormals, v_uv);
    vec4 r = texture(_DepthNormals, v_uv + vec2(px.x, 0.0));
    vec4 u = texture(_DepthNormals, v_uv + vec2(0.0, px.y));
    float bend = length(m.xyz - r.xyz) + length(m.xyz - u.xyz);
    float gap = (abs(m.w - r.w) + abs(m.w - u.w)) / max(m.w, 0.02);
    float edge = clamp(smoothstep(0.35, 0.9, bend) + smoothstep(0.08, 0.3, gap), 0.0, 1.0);
    edge *= 1.0 - smoothstep(0.7, 1.0, m.w);
    fragColor = vec4(mix(c, c * vec3(0.18, 0.1, 0.16), edge * 0.85), 1.0);
}

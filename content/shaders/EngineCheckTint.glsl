// The engine check's post passes: the camera image times _Tint (0), the depth-and-normals image (1),
// the scene's own depth as distance over the far plane (2), and how much of each pixel no blended
// picture covers (3).
#pass 0
#vertex
#include "UvVertex"
#fragment
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _Tint;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(_MainTex, v_uv).rgb * _Tint.rgb, 1.0);
}
#pass 1
#vertex
#include "UvVertex"
#fragment
in vec2 v_uv;
uniform sampler2D _DepthNormals;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(_DepthNormals, v_uv).rgb, 1.0);
}
#pass 2
#vertex
#include "UvVertex"
#fragment
in vec2 v_uv;
uniform highp sampler2D _Depth;
uniform vec2 _DepthRange;
out vec4 fragColor;
void main() {
    // The distance over the far plane, from the scene's own depth buffer.
    float d = texelFetch(_Depth, ivec2(gl_FragCoord.xy), 0).r;
    float n = _DepthRange.x, f = _DepthRange.y;
    float metres = 2.0 * n * f / (f + n - (2.0 * d - 1.0) * (f - n));
    fragColor = vec4(vec3(metres / f), 1.0);
}
#pass 3
#vertex
#include "UvVertex"
#fragment
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    // How much of the pixel no blended picture covers, as grey.
    fragColor = vec4(vec3(texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0).a), 1.0);
}

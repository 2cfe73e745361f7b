// Main texture times _Tint, drawn opaque, for pictures without holes. Nothing is cut out, so the
// rasteriser tests depth before it shades and skips what nearer surfaces already hide.
#pass 0
#blend opaque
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

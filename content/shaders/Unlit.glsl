// Main texture times _Tint; alpha below _Cutoff is cut out, the rest drawn opaque.
#pass 0
#blend cutout
#vertex
#include "UvVertex"
#fragment
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _Tint;
uniform float _Cutoff;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_uv) * _Tint;
    if (c.a < _Cutoff) discard;
    fragColor = vec4(c.rgb, 1.0);
}

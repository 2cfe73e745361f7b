// A light: main texture times _Color, added to what is behind it.
#pass 0
#blend additive
#vertex
#include "UvVertex"
#fragment
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_uv) * _Color;
}

// The engine check's post pass: the camera image times _Tint.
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

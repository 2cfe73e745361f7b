// Keys out a green background: green well above red and blue becomes transparent, and the green
// that bleeds into edges (video colour is stored at half resolution) is pulled back.
#pass 0
#blend alpha
#vertex
in vec3 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
#fragment
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_uv);
    float key = c.g - max(c.r, c.b);
    float alpha = 1.0 - smoothstep(0.12, 0.32, key);
    c.g = min(c.g, max(c.r, c.b) + 0.04);
    fragColor = vec4(c.rgb, c.a * alpha) * _Color * v_color;
}

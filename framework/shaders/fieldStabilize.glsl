#version 410 core
// Temporal smoothing of the freshly built mask field, each channel on its own.
// The soft thresholds sit below the input smoothing's, so the field follows a real
// change of shape sooner than the input's alpha does.
uniform sampler2D curTex;   // the field just blurred
uniform sampler2D prevTex;  // the previous stabilised field
layout(std140) uniform FieldSmoothUniforms {
  float amin;  // 1 - smoothing factor; 1 copies curTex
  float warm;  // 0 while prevTex holds nothing trustworthy
};
in vec2 uv;
out vec4 fragColor;

void main() {
  vec4 c = texture(curTex, uv);
  vec4 p = texture(prevTex, uv);
  vec4 a = clamp(amin + smoothstep(vec4(0.06), vec4(0.35), abs(c - p)), 0.0, 1.0);
  fragColor = warm > 0.5 ? mix(p, c, a) : c;
}

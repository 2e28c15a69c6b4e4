#version 410 core
#include "library/formulas.glsl"
// Mask extraction: one field texel from a 2 x 2 supersample of the input.
// r = mean person coverage of the four taps, a = mean premultiplied luma.
// g and b are left at 0 for the blur passes to fill.
uniform sampler2D inputTexture;
layout(std140) uniform MaskUniforms {
  vec4 inputRect;   // the visible part's texel centres: min uv (xy), max uv (zw)
  vec2 maxUV;       // visible part of the input texture
  vec2 gridTexel;   // one texel of the field being built, in uv
  float maskMode;   // 0 alpha, 1 luma key, 2 everything
  float lumaKey;    // luma threshold of the luma key
};
in vec2 uv;
out vec4 fragColor;

void main() {
  vec2 o = gridTexel * 0.25;
  int mode = int(maskMode + 0.5);
  float maskSum = 0.0;
  float lumaSum = 0.0;
  for (int t = 0; t < 4; ++t) {
    vec2 p = uv + vec2((t & 1) == 0 ? -o.x : o.x, t < 2 ? -o.y : o.y);
    // The clamp keeps every tap, and every texel its filter blends, inside the
    // picture, never in the unused margin of a hardware texture larger than the image.
    vec4 c = texture(inputTexture, clamp(p * maxUV, inputRect.xy, inputRect.zw));
    vec3 s = c.a > 1e-4 ? c.rgb / c.a : vec3(0.0);
    float y = dot(s, kLuma);
    float mm;
    if (mode == 1) {
      // Keyed on the straight colour, so a soft edge keys like the body it
      // belongs to; a transparent tap never counts, whatever colour it carries.
      mm = c.a >= 1e-4 ? smoothstep(lumaKey - 0.04, lumaKey + 0.04, y) : 0.0;
    } else if (mode == 2) {
      mm = 1.0;
    } else {
      mm = c.a;
    }
    maskSum += mm;
    lumaSum += y * c.a;
  }
  fragColor = vec4(maskSum * 0.25, 0.0, 0.0, lumaSum * 0.25);
}

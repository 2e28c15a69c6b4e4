#version 410 core
#include "library/formulas.glsl"
// kInertiaFS: the costume displacement averaged over a small disc, once per field
// texel, so that large renders need not take these nine taps per output pixel.
uniform sampler2D physTex;  // ba: displacement in uv
layout(std140) uniform InertiaLowPassUniforms {
  float aspectYX;  // frame height / width: keeps the disc round on screen
};
in vec2 uv;
out vec4 fragColor;

void main() {
  vec2 sum = kInertiaDiscCentreWeight * texture(physTex, clamp(uv, 0.0, 1.0)).ba;
  for (int k = 1; k <= kInertiaDiscTaps; ++k) {
    sum += texture(physTex, clamp(uv + inertiaDiscTap(k, aspectYX), 0.0, 1.0)).ba;
  }
  fragColor = vec4(sum / kInertiaDiscTotalWeight, 0.0, 1.0);
}

#version 410 core
// Where the physics window has nothing to measure. Per cell of 8 x 8 field texels,
// the largest |x| and |y| difference of the flow inputs that the window, from any
// texel of the cell, reads: its taps reach three texels beyond the cell and fall on
// texels or halfway between two, whose average is no larger. On a field coarser
// than the look's unit (small frames) the taps lie closer together, at most 3 x
// the unit's share of a texel out, and each weighs the texels around it: still
// within three texels, and still no larger than the largest. Only the differences
// build the window's structure, so where they are small everywhere in reach the
// window's weight comes out as exactly zero and the physics can skip it. A value
// that is not a number or infinite, in any of the three inputs the window reads,
// counts as large, so such a cell always runs the window and meets it.
uniform sampler2D flowTex;  // the flow inputs, with their margin (flowInputs)
layout(std140) uniform FlowInputUniforms {
  float margin;  // texels the flow inputs add on every side of the field
};
out vec4 fragColor;

const int kCell = 8;
const int kReach = 3;  // the window's outermost taps, in texels from the cell

bool finite(float v) { return (floatBitsToUint(v) & 0x7f800000u) != 0x7f800000u; }

void main() {
  ivec2 last = textureSize(flowTex, 0) - 1;
  ivec2 first = ivec2(gl_FragCoord.xy) * kCell + ivec2(margin) - kReach;
  vec2 largest = vec2(0.0);
  for (int j = 0; j < kCell + 2 * kReach; ++j) {
    for (int i = 0; i < kCell + 2 * kReach; ++i) {
      vec3 d = texelFetch(flowTex, min(first + ivec2(i, j), last), 0).rgb;
      bool usable = finite(d.r) && finite(d.g) && finite(d.b);
      largest = max(largest, usable ? abs(d.rg) : vec2(1e30));
    }
  }
  fragColor = vec4(largest, 0.0, 1.0);
}

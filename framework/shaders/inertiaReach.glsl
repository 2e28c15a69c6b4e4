#version 410 core
// Where the inertia can move the picture. Per cell of 8 x 8 field texels, the
// largest spring displacement that the main program's inertia disc, from any pixel
// of the cell, can read: its taps reach `radius` texels beyond the cell along each
// axis (the disc's extent plus the texels its filtered reads blend in). Built in two
// passes along the axes, a maximum being separable: pass 0 from the physics field
// into cells along x, pass 1 from those along y. A value that is not a number
// counts as large, so such a cell never passes for still.
uniform sampler2D src;  // pass 0: the physics field (ba the displacement); pass 1: pass 0's cells (r)
layout(std140) uniform InertiaReachUniforms {
  vec2 radius;  // texels the disc reaches beyond a cell, along x and y
  float passIndex;
};
out vec4 fragColor;

const int kCell = 8;

float finiteOrLarge(float v) { return (floatBitsToUint(v) & 0x7f800000u) == 0x7f800000u ? 1e30 : v; }

void main() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(src, 0) - 1;
  float largest = 0.0;
  if (passIndex < 0.5) {
    int r = int(radius.x);
    int lo = max(at.x * kCell - r, 0);
    int hi = min(at.x * kCell + kCell - 1 + r, last.x);
    for (int x = lo; x <= hi; ++x) largest = max(largest, finiteOrLarge(length(texelFetch(src, ivec2(x, at.y), 0).ba)));
  } else {
    int r = int(radius.y);
    int lo = max(at.y * kCell - r, 0);
    int hi = min(at.y * kCell + kCell - 1 + r, last.y);
    for (int y = lo; y <= hi; ++y) largest = max(largest, texelFetch(src, ivec2(at.x, y), 0).r);
  }
  fragColor = vec4(largest, 0.0, 0.0, 1.0);
}

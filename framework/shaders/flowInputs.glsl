#version 410 core
// The inputs of the body's optical flow, computed once per field texel so that
// the physics window reads one texel per point: rg the central differences of the
// tracked signal along x and y (sig(m + 1) - sig(m - 1), not yet divided by the
// step), b its change since the previous frame (not yet divided by the time step).
//
// The target is larger than the field by `margin` texels on every side, and each
// texel m of it, inside or out, takes its reads at the field indices clamped one
// by one, exactly as a clamp-to-edge bilinear read of the field would. The
// differences are linear in the signal and the window's neighbour taps are one
// texel apart, so a bilinear read of this target at a window point gives the
// differences of bilinear reads of the field there, also near the borders, as
// long as the read never reaches the margin's own edge (the physics window reaches
// three texels out, and the bilinear footprint one more: a margin of 4).
uniform sampler2D fieldTex;  // mask field of this frame: g soft mask, a luma
uniform sampler2D physVTex;  // previous spring pair: b soft mask, a luma
layout(std140) uniform FlowInputUniforms {
  float margin;  // texels added on every side
};
out vec4 fragColor;

ivec2 lastTexel;

// The tracked signal at a field index, clamped like a clamp-to-edge read.
float sig(ivec2 m) {
  vec4 f = texelFetch(fieldTex, clamp(m, ivec2(0), lastTexel), 0);
  return 0.75 * f.g + 0.25 * f.a;
}

void main() {
  lastTexel = textureSize(fieldTex, 0) - 1;
  ivec2 m = ivec2(gl_FragCoord.xy) - ivec2(margin);
  vec4 prev = texelFetch(physVTex, clamp(m, ivec2(0), lastTexel), 0);
  float dx = sig(m + ivec2(1, 0)) - sig(m - ivec2(1, 0));
  float dy = sig(m + ivec2(0, 1)) - sig(m - ivec2(0, 1));
  float dt = sig(m) - (0.75 * prev.b + 0.25 * prev.a);
  fragColor = vec4(dx, dy, dt, 0.0);
}

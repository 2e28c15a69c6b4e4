#version 410 core
// Separable blur of the mask, run twice. The horizontal pass (passIndex 0) blurs
// the coverage r into a soft (g) and a wide (b) version; the vertical pass
// (passIndex 1) blurs g and b further along y. r and a pass through unchanged.
uniform sampler2D src;
layout(std140) uniform BlurUniforms {
  vec2 dir;  // one step of the look's unit along the blur axis, in uv
  float passIndex;
  // On a field much coarser than the look's (thumbnails): both blurs' weights on
  // the field's own texels, texel m along the axis at kernel[m + 8] (x soft, y wide).
  vec4 kernel[17];
};
in vec2 uv;
out vec4 fragColor;

// With the look's unit on the grid every tap sits a whole number of texels from
// this fragment's own texel, so it is fetched directly: what linear filtering
// would return at a texel centre, without the filtering's four reads. Clamping the
// index repeats the border texels, as clamp to edge does. On a field coarser than
// the look's (small frames) the taps fall between texels and are filtered: that is
// a program of its own, compiled with FX_OFF_GRID, as a branch here would cost
// both reads on a rasteriser that runs both sides of it.
vec4 tap(ivec2 at, ivec2 step, int k, ivec2 last) {
#ifdef FX_OFF_GRID
  return textureLod(src, uv + dir * float(k), 0.0);
#else
  return texelFetch(src, clamp(at + step * k, ivec2(0), last), 0);
#endif
}

void main() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(src, 0) - 1;
  bool horizontal = passIndex < 0.5;
  ivec2 step = ivec2(notEqual(dir, vec2(0.0)));
  vec4 c = texelFetch(src, at, 0);

#ifdef FX_BLUR_KERNEL
  // Every tap of both blurs falls within FX_BLUR_KERNEL texels of this one, where the
  // look's unit is a small fraction of a texel: a filtered tap is a weighted pair of
  // neighbouring texels, so the twenty-four taps are the same weights summed per
  // texel, worked out once per frame on the CPU (kernel). Clamping the index
  // repeats the border texels, as the filtered taps' clamp to edge does.
  float small = 0.0;
  float large = 0.0;
  for (int m = -FX_BLUR_KERNEL; m <= FX_BLUR_KERNEL; ++m) {
    vec4 s = texelFetch(src, clamp(at + step * m, ivec2(0), last), 0);
    vec2 w = kernel[m + 8].xy;
    small += w.x * (horizontal ? s.r : s.g);
    large += w.y * (horizontal ? s.r : s.b);
  }
  fragColor = vec4(c.r, small, large, c.a);
#else
  // Soft blur: sigma 2 texels, nine taps one texel apart.
  float small = 0.0;
  float smallWeight = 0.0;
  for (int i = -4; i <= 4; ++i) {
    float w = exp(-float(i * i) / 8.0);
    vec4 s = tap(at, step, i, last);
    small += w * (horizontal ? s.r : s.g);
    smallWeight += w;
  }

  // Wide blur: fifteen taps three texels apart, sigma 4 tap steps (about 12 texels)
  // for the price of fifteen reads.
  float large = 0.0;
  float largeWeight = 0.0;
  for (int i = -7; i <= 7; ++i) {
    float w = exp(-float(i * i) / 32.0);
    vec4 s = tap(at, step, 3 * i, last);
    large += w * (horizontal ? s.r : s.b);
    largeWeight += w;
  }

  fragColor = vec4(c.r, small / smallWeight, large / largeWeight, c.a);
#endif
}

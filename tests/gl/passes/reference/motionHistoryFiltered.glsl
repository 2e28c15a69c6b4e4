#version 410 core
// Reference copy: the motion history as it read its taps through linear filtering,
// before it fetched texels directly. Kept only so a test can compare the two.
#include "library/formulas.glsl"
// Motion history at input resolution: where the two newest stabilised frames
// differ, confirmed by the 3 x 3 neighbourhood, with a soft fading trail in r.
uniform sampler2D curTex;   // this frame's stabilised input
uniform sampler2D prevTex;  // the previous stabilised frame
uniform sampler2D histTex;  // the previous history
uniform vec2 texel;         // one texel of these targets
uniform float threshold;          // change that counts as motion
uniform float decay;        // part of the trail that survives this frame
uniform float warm;         // 0 while the frames or the history are not real yet
in vec2 uv;
out vec4 fragColor;

float rawAt(vec2 q) {
  vec4 cur = texture(curTex, q);
  vec4 prev = texture(prevTex, q);
  // Luma of the premultiplied colour, plus coverage changes that luma alone would
  // miss (a dark performer on a transparent background).
  float d = max(abs(dot(cur.rgb, kLuma) - dot(prev.rgb, kLuma)), 0.8 * abs(cur.a - prev.a));
  return d >= threshold ? 1.0 : 0.0;
}

void main() {
  float n = 0.0;
  for (int j = -1; j <= 1; ++j) {
    for (int i = -1; i <= 1; ++i) {
      n += rawAt(uv + vec2(i, j) * texel);
    }
  }
  // One or two changed pixels of nine are noise; five or more count fully.
  float raw = smoothstep(2.5, 5.0, n) * warm;

  float hb = 0.5 * texture(histTex, uv).r +
             0.125 * (texture(histTex, uv + vec2(2.0 * texel.x, 0.0)).r +
                      texture(histTex, uv - vec2(2.0 * texel.x, 0.0)).r +
                      texture(histTex, uv + vec2(0.0, 2.0 * texel.y)).r +
                      texture(histTex, uv - vec2(0.0, 2.0 * texel.y)).r);

  // The history target stores 8 bits. Rounded to nearest, a trail would stop
  // fading at the level where one frame's decay is less than half a step (about
  // 0.19 at the longest decay at 60 fps, more at higher frame rates) and stay
  // visible for ever; rounded down, it loses at least one step every frame.
  // While warming up the history may be uninitialised or left over from an
  // earlier run of the stage, so nothing of it is carried over.
  float trail = floor(hb * decay * 255.0) / 255.0 * warm;
  float h = max(raw, trail);
  fragColor = vec4(h, raw, 0.0, 1.0);
}

#version 410 core
#include "library/formulas.glsl"
// Motion field: compares this frame's luma with the luma the previous frame left
// in b, and keeps a trail in r that spreads a little into its neighbours and fades.
uniform sampler2D inputTexture;  // pipeline input, premultiplied
uniform sampler2D prevTex;       // previous motion field
layout(std140) uniform MotionUniforms {
  vec4 inputRect;   // the picture's texel centres in the input: min uv (xy), max uv (zw)
  vec2 maxUV;
  vec2 fieldTexel;  // the look's unit, in uv: how far the trail spreads per frame
  vec2 gridTexel;   // one texel of the field being written, in uv
  float sens;       // 0 .. 1 sensitivity
  float decay;      // part of the trail that survives this frame
  float warm;       // 0 while prevTex.b is not a real previous frame
};
in vec2 uv;
out vec4 fragColor;

void main() {
  // Luma of the colour as stored (premultiplied), so transparent areas read 0 and a
  // performer entering an empty area registers as motion.
  vec2 o = gridTexel * 0.25;
  float lc = 0.0;
  lc += dot(texture(inputTexture, clamp((uv + vec2(-o.x, -o.y)) * maxUV, inputRect.xy, inputRect.zw)).rgb, kLuma);
  lc += dot(texture(inputTexture, clamp((uv + vec2(o.x, -o.y)) * maxUV, inputRect.xy, inputRect.zw)).rgb, kLuma);
  lc += dot(texture(inputTexture, clamp((uv + vec2(-o.x, o.y)) * maxUV, inputRect.xy, inputRect.zw)).rgb, kLuma);
  lc += dot(texture(inputTexture, clamp((uv + vec2(o.x, o.y)) * maxUV, inputRect.xy, inputRect.zw)).rgb, kLuma);
  lc *= 0.25;

  vec4 p = texture(prevTex, uv);
  float thr = mix(0.14, 0.012, sens);
  float raw = smoothstep(thr, 2.5 * thr + 0.02, abs(lc - p.b)) * warm;

  // Half-blurring the old trail with its four neighbours lets trails soften as they
  // fade and keeps moving limbs reading as solid regions.
  float nb = 0.25 * (texture(prevTex, uv + vec2(fieldTexel.x, 0.0)).r +
                     texture(prevTex, uv - vec2(fieldTexel.x, 0.0)).r +
                     texture(prevTex, uv + vec2(0.0, fieldTexel.y)).r +
                     texture(prevTex, uv - vec2(0.0, fieldTexel.y)).r);
  float hist = max(raw, mix(p.r, nb, 0.5) * decay);
  fragColor = vec4(hist, raw, lc, 1.0);
}

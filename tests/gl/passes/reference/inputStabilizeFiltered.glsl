#version 410 core
// The input smoothing as it was before it fetched its texels: every read filtered.
// Kept to show that the fetched reads give the same pictures.
//
// Temporal smoothing of the input's coverage. Small alpha changes (keyer flicker)
// move only a fraction amin of the way per frame; the pull grows with the size of
// the change, so real movement passes at once. Colour is never smoothed.
uniform sampler2D inputTexture;  // this frame, premultiplied
uniform sampler2D prevTex;       // previous stabilised frame, premultiplied
uniform vec4 inputRect;          // the picture's texel centres in the input: min uv (xy), max uv (zw)
uniform float amin;              // 1 - smoothing factor
uniform float warm;              // 0 while prevTex holds nothing trustworthy
in vec2 uv;
out vec4 fragColor;

void main() {
  vec4 c = texture(inputTexture, clamp(uv, inputRect.xy, inputRect.zw));
  vec4 p = texture(prevTex, uv);
  float k = clamp(amin + smoothstep(0.1, 0.45, abs(c.a - p.a)), 0.0, 1.0);
  float a = warm > 0.5 ? mix(p.a, c.a, k) : c.a;

  // Where this frame has (almost) no coverage its colour cannot be recovered from
  // the premultiplied value; a pixel still fading out keeps the colour it had
  // instead of fading through black.
  vec3 s;
  if (c.a > 0.02) {
    s = c.rgb / c.a;
  } else if (p.a > 1e-3) {
    s = p.rgb / p.a;
  } else {
    s = vec3(0.0);
  }
  fragColor = vec4(s * a, a);
}

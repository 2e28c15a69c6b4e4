#version 410 core
// Temporal smoothing of the input's coverage. Small alpha changes (keyer flicker)
// move only a fraction amin of the way per frame; the pull grows with the size of
// the change, so real movement passes at once. Colour is never smoothed.
uniform sampler2D inputTexture;  // this frame, premultiplied
uniform sampler2D prevTex;       // previous stabilised frame, premultiplied
layout(std140) uniform StabiliseUniforms {
  vec4 inputRect;     // the picture's texel centres in the input: min uv (xy), max uv (zw)
  float amin;         // 1 - smoothing factor
  float warm;         // 0 while prevTex holds nothing trustworthy
  float inputOnGrid;  // 1 when the input has this target's size
};
in vec2 uv;
out vec4 fragColor;

void main() {
  // The previous frame always has this target's size, and so has the input but for
  // a render below full scale or an input beyond the pixel budget: a texture of the
  // target's size is read at texel centres, where fetching the texel is what the
  // filtered read returns, for one read instead of four. Either way only the picture
  // is read: the copy spans the whole hardware texture, and its unused margin
  // repeats the picture's edge instead of whatever a host left there.
  ivec2 at = ivec2(gl_FragCoord.xy);
  ivec2 last = ivec2(inputRect.zw * vec2(textureSize(inputTexture, 0)));  // the picture's last texel
#ifdef FX_INPUT_ON_GRID
  // Compiled for inputs of the target's size: a software rasteriser runs both sides
  // of the choice below, the filtered read included.
  vec4 c = texelFetch(inputTexture, min(at, last), 0);
#else
  vec4 c = inputOnGrid > 0.5 ? texelFetch(inputTexture, min(at, last), 0)
                             : texture(inputTexture, clamp(uv, inputRect.xy, inputRect.zw));
#endif
  vec4 p = texelFetch(prevTex, at, 0);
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

#version 410 core
// Reference copy: the blur as it read its taps through linear filtering, before it
// fetched texels directly. Kept only so a test can compare the two.
// Separable blur of the mask, run twice. The horizontal pass (passIndex 0) blurs
// the coverage r into a soft (g) and a wide (b) version; the vertical pass
// (passIndex 1) blurs g and b further along y. r and a pass through unchanged.
uniform sampler2D src;
uniform vec2 dir;         // one texel step along the blur axis
uniform float passIndex;
in vec2 uv;
out vec4 fragColor;

void main() {
  vec4 c = texture(src, uv);
  bool horizontal = passIndex < 0.5;

  // Soft blur: sigma 2 texels, nine taps one texel apart. Every offset is a whole
  // number of texels, so linear filtering reads texel centres and clamp to edge
  // repeats the border texels.
  float small = 0.0;
  float smallWeight = 0.0;
  for (int i = -4; i <= 4; ++i) {
    float w = exp(-float(i * i) / 8.0);
    vec4 s = texture(src, uv + dir * float(i));
    small += w * (horizontal ? s.r : s.g);
    smallWeight += w;
  }

  // Wide blur: fifteen taps three texels apart, sigma 4 tap steps (about 12 texels)
  // for the price of fifteen reads.
  float large = 0.0;
  float largeWeight = 0.0;
  for (int i = -7; i <= 7; ++i) {
    float w = exp(-float(i * i) / 32.0);
    vec4 s = texture(src, uv + dir * float(3 * i));
    large += w * (horizontal ? s.r : s.b);
    largeWeight += w;
  }

  fragColor = vec4(c.r, small / smallWeight, large / largeWeight, c.a);
}

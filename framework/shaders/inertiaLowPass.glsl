#version 410 core
// kInertiaFS: the costume displacement averaged over a small disc, once per field
// texel, so that large renders need not take these nine taps per output pixel.
uniform sampler2D physTex;  // ba: displacement in uv
uniform float aspYX;        // frame height / width: keeps the disc round on screen
in vec2 uv;
out vec4 fragColor;

void main() {
  // Golden-angle spiral: nine taps that cover the disc evenly; the centre counts
  // twice. The radius reaches 0.04 of the frame height.
  vec2 sum = 2.0 * texture(physTex, clamp(uv, 0.0, 1.0)).ba;
  for (int k = 1; k <= 8; ++k) {
    float angle = 2.39996 * float(k);
    float r = 0.04 * sqrt(float(k) / 8.0);
    vec2 o = vec2(cos(angle) * r * aspYX, sin(angle) * r);
    sum += texture(physTex, clamp(uv + o, 0.0, 1.0)).ba;
  }
  fragColor = vec4(sum / 10.0, 0.0, 1.0);
}

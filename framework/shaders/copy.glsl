#version 410 core
// Draws a reduced-size render over the whole frame. The source's linear filtering
// turns the plain lookup into a bilinear upscale.
uniform sampler2D src;
in vec2 uv;
out vec4 fragColor;

void main() {
  fragColor = texture(src, uv);
}

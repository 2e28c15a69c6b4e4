#version 410 core
// The vertex stage of every framework pass: the full-screen quad arrives already in
// clip space, so the position passes straight through and the quad's texture
// coordinate, (0, 0) bottom-left to (1, 1) top-right, becomes the pass's uv.
layout(location = 0) in vec4 vPosition;
layout(location = 1) in vec2 vUV;
out vec2 uv;

void main() {
  gl_Position = vPosition;
  uv = vUV;
}

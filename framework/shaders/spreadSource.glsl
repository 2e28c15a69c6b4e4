#version 410 core
// What the physics step's neighbour spread reads at each of its eight taps, in one
// texture: the previous body velocity (rg) and this frame's soft mask (b). Each tap
// is then one filtered read instead of two. The values are the same half floats,
// at the same size and filtered alike, so the spread sums exactly what it did.
uniform sampler2D fieldTex;  // mask field of this frame: g soft mask
uniform sampler2D physTex;   // previous physics: rg body velocity (uv/s)
out vec4 fragColor;

void main() {
  ivec2 t = ivec2(gl_FragCoord.xy);
  fragColor = vec4(texelFetch(physTex, t, 0).rg, texelFetch(fieldTex, t, 0).g, 0.0);
}

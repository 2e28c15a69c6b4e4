#version 410 core
// Gives every newly born piece its own picture: a snapshot of the look around the
// point where it broke off. The atlas holds 12 x 8 tiles of 32 x 32 texels, piece
// i in column i mod 12 and row i div 12 (rows from the bottom). Tiles of pieces
// that were not born this frame are copied unchanged from the previous atlas, so a
// piece keeps its picture for its whole life.

in vec2 uv;
out vec4 fragColor;

uniform sampler2D fxTex;      // this frame's look, premultiplied
uniform sampler2D prevAtlas;  // the atlas of the state set that was read this frame
uniform sampler2D s0Tex;      // newly written state: birth point in xy
uniform sampler2D s2Tex;      // newly written state: x size, z spawned
layout(std140) uniform DebrisAtlasUniforms {
  float aspect;  // render width / height
};

const int kTileTexels = 32;

void main() {
  ivec2 texel = ivec2(gl_FragCoord.xy);
  ivec2 tile = texel / kTileTexels;
  int i = 12 * tile.y + tile.x;
  vec4 S2 = texelFetch(s2Tex, ivec2(i, 0), 0);
  if (S2.z < 0.5) {
    fragColor = texelFetch(prevAtlas, texel, 0);
    return;
  }
  // Tile texel centres map to -1..1 across the piece's own square.
  vec2 loc = (vec2(texel - tile * kTileTexels) + 0.5) / float(kTileTexels) * 2.0 - 1.0;
  vec2 c = texelFetch(s0Tex, ivec2(i, 0), 0).xy;
  fragColor = textureLod(fxTex, c + loc * S2.x * vec2(1.0 / max(aspect, 1e-4), 1.0), 0.0);
}

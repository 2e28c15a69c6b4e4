#version 410 core
// The vertex stage of the composite, drawn tile by tile: one instance per screen
// tile of the tile sets, a quad over the tile's part of the frame viewport, with
// the tile's piece set handed to every fragment. `drawBusy` picks which tiles this
// draw covers, those some piece can touch or the others; the rest collapse to a
// point and cost no fragment. With listAll one quad covers the whole viewport and
// lists every piece.

out vec2 uv;
flat out uvec3 tileSet;

uniform usampler2D tileTex;  // per tile: the 96-bit set of pieces that can touch it

// DebrisCompositeUniforms (debris/DebrisUniforms.h): the draw's tiles, the moment,
// then the material row; the composite's fragment stage declares it from the same pieces.
layout(std140) uniform DebrisCompositeUniforms {
#include "debris/pieces/compositeFrame.glsl"
#include "debris/pieces/materialRow.glsl"
};

void main() {
  ivec2 tile = ivec2(gl_InstanceID % tileColumns, gl_InstanceID / tileColumns);
  uvec3 set = listAll != 0 ? uvec3(0xffffffffu) : texelFetch(tileTex, tile, 0).xyz;
  bool busy = any(notEqual(set, uvec3(0u)));
  // A triangle strip over the corners (0,0), (1,0), (0,1), (1,1). Neighbouring
  // instances compute their shared corners alike, so the quads meet without gap or
  // overlap; the last column and row end at the viewport's edge.
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  uv = min((vec2(tile) + corner) * tileUV, vec2(1.0));
  tileSet = set;
  gl_Position = busy == (drawBusy != 0) ? vec4(uv * 2.0 - 1.0, 0.0, 1.0) : vec4(0.0, 0.0, 0.0, 1.0);
}

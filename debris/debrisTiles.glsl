#version 410 core
// Which pieces can touch each screen tile of the composite, so the composite visits
// only those. One texel per tile of the composite's viewport; the tile grid lives in
// the composite's uv, so the viewport's offset does not matter. Bit i of the 96-bit
// set (x: pieces 0-31, y: 32-63, z: 64-95) is on when piece i is alive and its reach
// circle meets the tile, or when its contact shadow can be seen in the tile's part
// of the floor strip. Listing a piece too many costs time only; leaving one out
// changes the picture, so every test here errs towards listing.

out uvec4 pieceSet;

uniform sampler2D s0Tex;  // pos.xy, vel.xy
uniform sampler2D s1Tex;  // life, grav, ang, spin
uniform sampler2D s2Tex;  // size, sd, spawned, lifeS
uniform sampler2D s3Tex;  // z, vz, tilt, tspd

// DebrisTilesUniforms (debris/DebrisUniforms.h): the tiles, the moment, then the
// material row.
layout(std140) uniform DebrisTilesUniforms {
  vec2 tileUV;  // one tile's size in the composite's uv
  float aspect;
  float lastDt;
#include "debris/pieces/materialRow.glsl"
};

#include "debris/pieces/pieceReach.glsl"
#include "debris/pieces/floorShadow.glsl"
#include "debris/pieces/finiteBits.glsl"

// Slack in P for the rounding of the same formulas in two programs and of the
// interpolated uv: about a thousandth of the frame height.
const float kMargin = 1e-3;
// A shadow fainter than this everywhere in the tile is left out: the shadow is a
// maximum over pieces, so the picture moves by less than this (far below 1/255).
// Held as log(0.5 / faintest) against the exponents of the shadow's formula.
const float kFaintShadow = 1e-4;
const float kShadowExponentLimit = log(0.5 / kFaintShadow);

// Distance from x to the interval [lo, hi], less the margin, never negative.
float gap(float x, float lo, float hi) { return max(max(lo - x, x - hi) - kMargin, 0.0); }

void main() {
  float asp = max(aspect, 1e-4);
  // The last column and row of tiles may hang over the viewport; no pixel lies there.
  vec2 lo = floor(gl_FragCoord.xy) * tileUV;
  vec2 hi = min(lo + tileUV, vec2(1.0));
  vec2 pLo = vec2(lo.x * asp, lo.y);
  vec2 pHi = vec2(hi.x * asp, hi.y);
  bool onStrip = lo.y < kShadowStrip;
  float stripTop = min(hi.y, kShadowStrip);

  uvec3 set = uvec3(0u);
  for (int i = 0; i < 96; ++i) {
    ivec2 texel = ivec2(i, 0);
    vec4 S0 = texelFetch(s0Tex, texel, 0);
    vec4 S2 = texelFetch(s2Tex, texel, 0);
    float z = texelFetch(s3Tex, texel, 0).x;
    float life = texelFetch(s1Tex, texel, 0).x;
    PieceReach r = pieceReach(S0, S2, z, life, asp);

    // The composite skips a piece when its distance exceeds the reach or its life is
    // over; a piece whose values are not numbers is listed, so the composite, not
    // this pass, decides what it draws.
    vec2 d = vec2(gap(r.cp.x, pLo.x, pHi.x), gap(r.cp.y, pLo.y, pHi.y));
    float d2 = dot(d, d);
    float reach2 = r.ext * r.ext;
    bool numbers = finiteBits(life) && finiteBits(d2) && finiteBits(reach2);
    bool listed = !numbers || (life > 0.0 && d2 <= reach2);

    float hgt = S0.y - kFloorLine;
    if (!listed && onStrip && hgt < kShadowHeight && life >= kShadowLife) {
      // The shadow's largest value over the tile's part of the strip, as its exponent.
      vec2 sp = vec2(gap(r.cp.x, pLo.x, pHi.x), 5.0 * gap(kFloorLine, lo.y, stripTop));
      float exponent = dot(sp, sp) / max(2.0 * r.sz0 * r.sz0, 1e-6) + 12.0 * max(hgt, 0.0);
      listed = !finiteBits(exponent) || exponent <= kShadowExponentLimit;
    }
    if (listed) set[i / 32] |= 1u << uint(i % 32);
  }
  pieceSet = uvec4(set, 0u);
}

#version 410 core
// The composite's per-piece values at this moment: one column per piece, one row
// per group of values (debris/pieces/poseRows.glsl). Everything that depends on the
// piece and the time but not on the pixel is worked out here once a frame rather
// than at every pixel the piece can touch: the perspective and reach, the flutter's
// sway and turn, the tilt's light, the lobes of a gas cloud, the colour of pieces
// drawn in one colour. Drawn at 96 x kPoseRows.

out vec4 rowOut;

uniform sampler2D atlasTex;  // 12 x 8 tiles, one per piece
uniform sampler2D s0Tex;     // pos.xy, vel.xy
uniform sampler2D s1Tex;     // life, grav, ang, spin
uniform sampler2D s2Tex;     // size, sd, spawned, lifeS
uniform sampler2D s3Tex;     // z, vz, tilt, tspd

// DebrisPosesUniforms (debris/DebrisUniforms.h): the moment, then the material row.
layout(std140) uniform DebrisPosesUniforms {
  float aspect;
  float ptime;   // the pieces' clock, seconds
  float lastDt;  // the last step's time, seconds
#include "debris/pieces/materialRow.glsl"
};

#include "debris/pieces/pieceReach.glsl"
#include "debris/pieces/floorShadow.glsl"
#include "debris/pieces/pieceBasics.glsl"
#include "debris/pieces/poseRows.glsl"

#include "debris/pieces/pieceHash.glsl"

// The piece at this moment, as the composite's steps use it.
struct Piece {
  int i;
  vec4 S0, S1, S2, S3;
  PieceReach reach;
  float life;
  float age;      // seconds since it broke off
  float ph;       // its own phase, from its seed
  float endB;     // 0, rising to 1 over the last half of its life
  float sz;       // size at this life
  float blurLen;  // one frame of travel, in sizes
};

Piece pieceAt(int i) {
  Piece p;
  p.i = i;
  ivec2 texel = ivec2(i, 0);
  p.S0 = texelFetch(s0Tex, texel, 0);
  p.S1 = texelFetch(s1Tex, texel, 0);
  p.S2 = texelFetch(s2Tex, texel, 0);
  p.S3 = texelFetch(s3Tex, texel, 0);
  p.life = p.S1.x;
  p.reach = pieceReach(p.S0, p.S2, p.S3.x, p.life, max(aspect, 1e-4));
  p.age = (1.0 - p.life) * mLife;
  p.ph = p.S2.y;
  p.endB = 1.0 - smoothstep(0.0, 0.5, p.life);
  p.sz = p.reach.sz0 * (1.0 + mExpand * (1.0 - p.life)) * (1.0 + 0.35 * p.endB);
  p.blurLen = 0.5 * p.reach.spd * lastDt / max(p.sz, 1e-4);
  return p;
}

// The contact shadow's spread and height fade (-1: it casts none), the flutter's
// sideways sway and the size kept off zero.
vec4 frameRow(Piece p) {
  float hgt = p.S0.y - kFloorLine;
  bool casts = hgt < kShadowHeight && p.life >= kShadowLife;
  float sway = mFlutA / max(mFlutW, 1e-3) * sin(mFlutW * p.age + p.ph) * p.reach.persp;
  return vec4(max(2.0 * p.reach.sz0 * p.reach.sz0, 1e-6), casts ? exp(-12.0 * max(hgt, 0.0)) : -1.0, sway,
              max(p.sz, 1e-6));
}

// The direction of travel and how much one frame of shutter shortens the piece
// along it; droplets and sparks stretch by their own rules instead and take the
// direction (or, standing still, the one they fall or trail in) without shortening.
// A gas cloud's grown area in w.
vec4 travelRow(Piece p) {
  PieceReach r = p.reach;
  float grow = 1.0 + mExpand * (1.0 - p.life);
  float area = mShape == 4 ? grow * grow : 1.0;
  if (mShape == 3 || mShape == 6) {
    vec2 still = mShape == 3 ? vec2(0.0, -1.0) : vec2(0.0, 1.0);
    return vec4(r.spd > 1e-4 ? r.vP / r.spd : still, 0.0, area);
  }
  if (r.spd > 1e-4) return vec4(r.vP / r.spd, 1.0 - 1.0 / (1.0 + p.blurLen), area);
  return vec4(0.0, 0.0, 0.0, area);
}

// The angle and tilt, both swaying with the flutter.
float angleOf(Piece p) { return p.S1.z + (mFlutW > 0.0 ? 0.7 * sin(mFlutW * p.age + 1.3 * p.ph) : 0.0); }
float tiltOf(Piece p) { return p.S3.z + (mFlutW > 0.0 ? 0.9 * sin(0.7 * mFlutW * p.age + p.ph) : 0.0); }

vec4 turnRow(Piece p) {
  float angP = angleOf(p);
  float fore = max(abs(cos(tiltOf(p))), mShape == 2 ? 0.38 : 0.2);
  return vec4(cos(angP), sin(angP), fore, p.endB);
}

// Per shape: polygon, its number of sides; droplet, the stretch along its travel;
// gas, the offsets of its two rolling lobes; light, its twinkle; spark, its length,
// twinkle and cooling; pixel, 1 while it is lit.
vec4 shapeRow(Piece p) {
  float spd = p.reach.spd;
  if (mShape == 1) return vec4(3.0 + floor(3.0 * fract(0.37 * p.ph)), 0.0, 0.0, 0.0);
  if (mShape == 3) return vec4(1.0 + 8.0 * mStretch * spd + p.blurLen, 0.0, 0.0, 0.0);
  if (mShape == 4) {
    float rot = p.age * (0.6 + 0.4 * fract(p.ph));
    return vec4(0.45 * vec2(cos(p.ph + rot), sin(p.ph + rot)), 0.4 * vec2(cos(1.7 * p.ph - rot), sin(1.7 * p.ph - rot)));
  }
  if (mShape == 5) {
    float tw = 0.55 + 0.45 * sin(ptime * (14.0 + 10.0 * fract(p.ph)) + 5.0 * p.ph);
    return vec4(mix(1.0, tw, mTwinkle), 0.0, 0.0, 0.0);
  }
  if (mShape == 6) {
    return vec4(1.0 + 14.0 * mStretch * spd + p.blurLen, mix(1.0, 0.7 + 0.3 * sin(30.0 * ptime + 7.0 * p.ph), mTwinkle),
                0.0, 0.0);
  }
  if (mShape == 8) return vec4(h21(vec2(float(p.i), floor(15.0 * ptime))) < 0.18 ? 0.0 : 1.0, 0.0, 0.0, 0.0);
  return vec4(0.0);
}

// The colour factor (brightness from the seed, dimmer behind the body's plane),
// the depth, the phase, and the coverage factor (less out of the body's plane,
// fading in at birth, spread thinner by a frame's travel).
vec4 toneRow(Piece p) {
  float z = p.S3.x;
  float colour = (0.72 + 0.56 * fract(3.17 * p.ph)) * (1.0 - clamp(0.18 * z, 0.0, 0.45));
  float dof = clamp(0.35 * abs(z), 0.0, 0.6);
  float cover = (1.0 - 0.35 * dof) * (smoothstep(0.0, 0.3, p.life) / (1.0 + 0.3 * p.blurLen));
  return vec4(colour, z, p.ph, cover);
}

// Lighting of solid pieces: the key light on the face (either side), the back
// face's dimming, the shiny highlight and how near the floor the piece is.
vec4 lightRow(Piece p) {
  float angP = angleOf(p);
  float tilt = tiltOf(p);
  float ct = cos(tilt);
  vec3 n = normalize(vec3(cos(angP) * sin(tilt), sin(angP) * sin(tilt), ct));
  float dif = abs(dot(n, Lk));
  float highlight = pow(max(dot(reflect(-Lk, n), kUp), 0.0), 40.0) * 0.8;
  float nearFloor = exp(-10.0 * max(p.S0.y - kFloorLine, 0.0));
  return vec4(0.34 + 0.8 * dif, ct < 0.0 ? 0.62 : 1.0, highlight, nearFloor);
}

// Shapes drawn in one colour: a droplet's body, a light, a spark cooling from
// white-hot towards red, a grain.
vec4 colourRow(Piece p) {
  int i = p.i;
  if (mShape == 3) return vec4(unpm(atlasAt(i, vec2(0.5)), vec3(0.6)), 1.0);
  if (mShape == 5) return vec4(1.6 * mix(unpm(atlasAt(i, vec2(0.5)), vec3(1.0)), vec3(1.0), 0.35), 1.0);
  if (mShape == 6) {
    float cool = smoothstep(0.0, 1.0, p.age / max(mLife, 1e-3));
    vec3 hot = 1.8 * mix(unpm(atlasAt(i, vec2(0.5)), vec3(1.0, 0.7, 0.3)), vec3(1.0, 0.95, 0.8), 0.4);
    return vec4(mix(hot, vec3(1.0, 0.35, 0.08), 0.6 * cool), 1.0);
  }
  if (mShape == 7) return vec4(unpm(atlasAt(i, vec2(0.5)), vec3(0.7)) * (0.8 + 0.4 * h21(vec2(float(i), 3.0))), 1.0);
  return vec4(0.0);
}

// The centre snapped to the size grid, for quantised materials.
vec4 quantRow(Piece p) {
  float q = max(p.sz, 0.004);
  return vec4((floor(p.reach.cp / q) + 0.5) * q, 0.0, 0.0);
}

void main() {
  Piece p = pieceAt(int(gl_FragCoord.x));
  int row = int(gl_FragCoord.y);
  if (row == kRowReach) rowOut = vec4(p.reach.cp, p.reach.ext, p.life);
  else if (row == kRowFrame) rowOut = frameRow(p);
  else if (row == kRowTravel) rowOut = travelRow(p);
  else if (row == kRowTurn) rowOut = turnRow(p);
  else if (row == kRowShape) rowOut = shapeRow(p);
  else if (row == kRowTone) rowOut = toneRow(p);
  else if (row == kRowLight) rowOut = lightRow(p);
  else if (row == kRowColour) rowOut = colourRow(p);
  else rowOut = quantRow(p);
}
